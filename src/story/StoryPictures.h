// The pictures of the story scenes, drawn by key: the speakers' portraits ("Image/Character/<name>"),
// the backgrounds and scene pictures ("Image/Background/<name>") and the pop pictures
// ("Image/PopImage/<name>"), each in colours and shapes of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
}

namespace StoryPictures {

inline constexpr std::string_view kCharacterFolder = "Image/Character/";
inline constexpr std::string_view kBackgroundFolder = "Image/Background/";
inline constexpr std::string_view kPopImageFolder = "Image/PopImage/";

// Draws every story picture once (again: nothing changes).
void Register();
// The picture exists under this full key.
bool Has(std::string_view key);
// The names of one folder's pictures.
std::vector<std::string> Names(std::string_view folder);
// Shows the picture `folder` + `name` on `image`; a missing one is logged and leaves the image empty.
// True when it was found.
bool Show(engine::Image* image, std::string_view folder, const std::string& name);

}  // namespace StoryPictures
