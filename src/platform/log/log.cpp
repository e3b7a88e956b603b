/*
 * Each line goes to the console or, while a LogCapture lives, into the newest one instead.
 * Captures form a stack linked through previous_, so they must end in reverse order of creation.
 */
#include "platform/log.h"

#include <iostream>

namespace rw::log {

namespace {

LogCapture* activeCapture = nullptr;

}  // namespace

void Info(std::string_view text) {
  if (activeCapture != nullptr) {
    activeCapture->lines_.push_back({Level::kInfo, std::string(text)});
    return;
  }
  std::cout << "info: " << text << std::endl;
}

void Error(std::string_view text) {
  if (activeCapture != nullptr) {
    activeCapture->lines_.push_back({Level::kError, std::string(text)});
    return;
  }
  std::cerr << "error: " << text << std::endl;
}

LogCapture::LogCapture() : previous_(activeCapture) {
  activeCapture = this;
}

LogCapture::~LogCapture() {
  activeCapture = previous_;
}

}  // namespace rw::log
