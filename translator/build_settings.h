// Where the runtime is: its headers, its one static library, the libraries it needs and the
// compiler. An installed keldora-basic finds them beside itself; one in the build tree uses the
// paths of that tree.
#pragma once

#include <string>
#include <vector>

namespace basic {

struct BuildSettings {
    std::string compiler;
    std::string include_dir;
    std::string library;
    std::vector<std::string> link_flags;
};

BuildSettings build_settings();

}  // namespace basic
