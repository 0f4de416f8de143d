// Opening a web address in the system browser: xdg-open started with an argument vector (no
// shell) on desktop, window.open on the web. Only http:// and https:// addresses are opened.
#pragma once
#include <string>

namespace eng::sdk {

// True for an http:// or https:// address without control characters or spaces.
bool isOpenableUrl(const std::string& url);

// Opens `url`; false (and a log line) when it is refused or the browser cannot be started.
// Returns without waiting for the browser.
bool openUrl(const std::string& url);

// The program started on desktop with the address as its only argument (default "xdg-open");
// tests point it at a recorder.
void setBrowserProgram(const std::string& program);

}  // namespace eng::sdk
