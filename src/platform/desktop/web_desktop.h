// The desktop services of a web page: the browser's file picker (its answer comes later,
// through the page), a small question for the name a download is saved under, the page's
// clipboard and a new tab for links.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/desktop/desktop.h"

namespace morvane {

class WebDesktop : public Desktop {
 public:
  // A file the page's picker delivered: true when an open dialog was waiting for it (it has
  // had its answer then); false for a file that came some other way.
  virtual bool deliver_picked(const std::filesystem::path& file) = 0;
};

std::unique_ptr<WebDesktop> make_web_desktop();

}  // namespace morvane
