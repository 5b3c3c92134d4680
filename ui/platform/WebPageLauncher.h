#pragma once

#include <cstdint>

#include "ui/platform/OpenService.h"

class QWidget;

namespace zoridozo {

// This platform's service, bound at its first use and kept for the run.
OpenService& PlatformOpenService();

// Makes exactly one request for the product web page, owned by `owner`'s
// window (its native handle is read now; a null owner gives handle 0), and
// returns when the service call returns. Never throws.
void OpenProductWebPage(QWidget* owner) noexcept;

// The same request with the owner's native handle read before; it touches no
// widget, so that a thread other than the event loop's may make it. Never
// throws.
void OpenProductWebPageFor(std::uintptr_t owner_handle) noexcept;

// Test seam: the service the requests go to; nullptr restores the
// platform's own.
void SetOpenService(OpenService* service);

}  // namespace zoridozo
