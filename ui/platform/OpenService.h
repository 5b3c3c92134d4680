#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zoridozo {

// One request to the platform's service that opens an address with its
// default handler (ShellExecuteA on Windows, xdg-open elsewhere).
struct OpenRequest {
  std::uintptr_t owner = 0;               // native handle of the window whose event asks
  std::string operation;                  // "open"
  std::string file;                       // the address to open
  std::optional<std::string> parameters;  // always null, never an empty text
  std::string directory;                  // "C:\"
  int show_command = 0;                   // 1, show normally

  friend bool operator==(const OpenRequest&, const OpenRequest&) = default;
};

// The platform's open-with-default-handler service. Open() returns when the
// service call has returned; whatever it reports is ignored. Never throws.
// This header and the Windows service need no Qt, so that they can be built
// and run on their own.
class OpenService {
 public:
  virtual ~OpenService() = default;
  virtual void Open(const OpenRequest& request) noexcept = 0;

 protected:
  OpenService() = default;
  OpenService(const OpenService&) = default;
  OpenService& operator=(const OpenService&) = default;
};

}  // namespace zoridozo
