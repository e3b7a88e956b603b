#include "platform/application.h"

namespace rw {

Application::~Application() = default;

RecordingApplication::RecordingApplication(std::string identifier)
    : identifier_(std::move(identifier)) {}

}  // namespace rw
