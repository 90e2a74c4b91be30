// The committed glyph table is exactly what the generator makes from its source fonts today; the
// generator rasterises every glyph twice and checks the telling rows and the 8x8 cross-check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GlyphSource, CommittedTableIsWhatTheGeneratorMakes) {
    for (const char* needed :
         {"/usr/bin/python3", "/usr/share/fonts/pc/Px_IBM_VGA8.ttf",
          "/usr/share/fonts/pc/Px_IBM_CGA.ttf", "/usr/share/vgabios/vgabios.bin"}) {
        if (access(needed, R_OK) != 0)
            GTEST_SKIP() << needed << " is missing (tools/setup.sh installs it)";
    }
    const std::filesystem::path out =
        std::filesystem::path(KELDORA_BINARY_DIR) / "generated_glyph_data.cpp";
    const std::string command = std::string("/usr/bin/python3 ") + KELDORA_SOURCE_DIR +
                                "/tools/generate_glyphs.py " + out.string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(file_text(out) ==
                file_text(std::filesystem::path(KELDORA_SOURCE_DIR) / "display/glyph_data.cpp"))
        << "display/glyph_data.cpp differs from " << out << ": run tools/generate_glyphs.py";
}

}  // namespace
