#pragma once

#include <functional>
#include <vector>

#include "ui/platform/WebPageLauncher.h"

// Puts a recording open service and a recording program end in place for as
// long as it lives. The end returns, so the test goes on after it.
class RecordingLauncher final : public zoridozo::OpenService {
 public:
  RecordingLauncher() {
    zoridozo::SetOpenService(this);
    zoridozo::SetProgramEnd([this] { requestsAtEnds.push_back(requests.size()); });
  }
  ~RecordingLauncher() override {
    zoridozo::SetOpenService(nullptr);
    zoridozo::SetProgramEnd({});
  }
  RecordingLauncher(const RecordingLauncher&) = delete;
  RecordingLauncher& operator=(const RecordingLauncher&) = delete;

  void Open(const zoridozo::OpenRequest& request) override { requests.push_back(request); }

  std::vector<zoridozo::OpenRequest> requests;
  // For each call of the end, how many requests had been made before it.
  std::vector<std::size_t> requestsAtEnds;
};
