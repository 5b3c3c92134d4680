/*
 * Construction registers the object and a callback, calls append to its vectors, and destruction
 * unregisters both.
 */
#include "tests/support/RecordingOpenService.h"

namespace zoridozo {

RecordingOpenService::RecordingOpenService() {
  SetOpenService(this);
  // The lambda captures this, so it must not outlive the object.
  SetProgramEnd([this] { requests_at_ends.push_back(requests.size()); });
}

RecordingOpenService::~RecordingOpenService() {
  SetOpenService(nullptr);
  SetProgramEnd({});
}

void RecordingOpenService::Open(const OpenRequest& request) noexcept {
  requests.push_back(request);
}

}  // namespace zoridozo
