#pragma once
// The system's reasons for a failed file operation in the user's words: strerror and
// std::error_code speak English.
#include <string>
#include <system_error>

namespace cavora {

// An Italian sentence for an errno value; one without a sentence of its own is named by its
// number, which is what a support question needs.
std::string SystemErrorText(int err);
// The same for a filesystem error code (errno values on this system).
std::string SystemErrorText(const std::error_code& ec);

}  // namespace cavora
