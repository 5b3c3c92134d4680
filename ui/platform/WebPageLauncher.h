#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace zoridozo {

// One request to the platform's service that opens an address with its
// default handler (ShellExecuteA on Windows, xdg-open elsewhere).
struct OpenRequest {
  quintptr owner = 0;                     // native handle of the window whose event asks
  std::string operation;                  // "open"
  std::string file;                       // the address to open
  std::optional<std::string> parameters;  // always null, never an empty text
  std::string directory;                  // "C:\"
  int show_command = 0;                   // 1, show normally

  friend bool operator==(const OpenRequest&, const OpenRequest&) = default;
};

// The platform's open-with-default-handler service. Open() returns when the
// service call has returned; whatever it reports is ignored. Never throws.
class OpenService {
 public:
  virtual ~OpenService() = default;
  virtual void Open(const OpenRequest& request) = 0;

 protected:
  OpenService() = default;
  OpenService(const OpenService&) = default;
  OpenService& operator=(const OpenService&) = default;
};

// This platform's service, bound at its first use and kept for the run.
OpenService& PlatformOpenService();

// Makes exactly one request for the product web page, owned by `owner`'s
// window (its native handle is read now; a null owner gives handle 0), and
// returns when the service call returns. Never throws.
void OpenProductWebPage(QWidget* owner);

// Ends the process at once: no close, hide or unload event of any window and
// no destructor runs afterwards. It never returns in the program; an end put
// in place by SetProgramEnd() may return, and the caller then simply goes on.
void EndProgram();

// Test seams: the service the requests go to and what EndProgram() does.
// nullptr / an empty function restore the platform's own.
void SetOpenService(OpenService* service);
void SetProgramEnd(std::function<void()> end);

}  // namespace zoridozo
