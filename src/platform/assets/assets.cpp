/*
 * Stores the content directory under which libraries later find their folders.
 */
#include "platform/assets.h"

namespace rw {

Assets::Assets(std::filesystem::path contentDirectory) : directory_(std::move(contentDirectory)) {}

Assets::~Assets() = default;

}  // namespace rw
