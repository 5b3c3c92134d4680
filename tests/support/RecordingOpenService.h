#pragma once

#include <cstddef>
#include <vector>

#include "ui/platform/ProgramEnd.h"
#include "ui/platform/WebPageLauncher.h"

namespace zoridozo {

// For as long as it lives, the service every web-page request goes to and the
// program end: it keeps each request instead of opening anything, and for each
// call of the end how many requests had come before it. The end returns, so
// the caller simply goes on. Its destructor puts the platform's own back.
// Never throws beyond std::bad_alloc.
class RecordingOpenService final : public OpenService {
 public:
  RecordingOpenService();
  ~RecordingOpenService() override;
  RecordingOpenService(const RecordingOpenService&) = delete;
  RecordingOpenService& operator=(const RecordingOpenService&) = delete;

  void Open(const OpenRequest& request) noexcept override;

  std::vector<OpenRequest> requests;
  std::vector<std::size_t> requests_at_ends;
};

}  // namespace zoridozo
