// Programs of the BASIC corpus, built by keldora-basic, played in the window: real X key events
// in, the screen read back from the window's pixels.
#include <cstdlib>
#include <string>

#include "tests/e2e/screen_driver.h"

namespace {

// Builds a corpus program once per test run; the path of the program, or empty.
std::string built(const std::string& folder, const std::string& name) {
    const std::string program = KELDORA_BINARY_DIR "/basic-e2e-" + name;
    const std::string command = "'" KELDORA_BINARY_DIR "/keldora-basic' build '" KELDORA_SOURCE_DIR
                                "/tests/basic-games/" + folder + "/" + name + ".bas' -o '" + program + "'";
    return std::system(command.c_str()) == 0 ? program : std::string();
}

class BasicGamesE2E : public ::testing::Test {
  protected:
    void SetUp() override { KELDORA_E2E_SETUP(driver); }

    // Starts the program and plays it: each reply typed at its prompt, then the lines expected.
    void play(const std::string& folder, const std::string& name,
              const std::vector<std::pair<std::string, std::string>>& prompts_and_replies,
              const std::vector<std::string>& expected) {
        const std::string program = built(folder, name);
        ASSERT_FALSE(program.empty()) << "keldora-basic could not build " << name;
        ASSERT_TRUE(driver.start(program));
        DecodedScreen screen;
        for (const auto& [prompt, reply] : prompts_and_replies) {
            ASSERT_TRUE(driver.wait_for_text(prompt, &screen)) << screen.text();
            ASSERT_TRUE(driver.type(reply + "\n"));
        }
        for (const std::string& line : expected) {
            EXPECT_TRUE(driver.wait_for_text(line, &screen)) << line << "\n" << screen.text();
        }
    }

    ScreenDriver driver;
};

TEST_F(BasicGamesE2E, ChangeCountsOutTheChange) {
    play("22_Change", "change", {{"COST OF ITEM? ", "5.37"}, {"AMOUNT OF PAYMENT? ", "10"}},
         {"YOUR CHANGE, $ 4.63", " 4 ONE DOLLAR BILL(S)", " 1 ONE HALF DOLLAR(S)", " 1 DIME(S)",
          " 3 PENNY(S)", "THANK YOU, COME AGAIN."});
}

TEST_F(BasicGamesE2E, NameSortsTheLetters) {
    play("63_Name", "name",
         {{"WHAT'S YOUR NAME (FIRST AND LAST? ", "ADA LOVELACE"}, {"LIKE THAT BETTER? ", "NO"}},
         {"THANK YOU, ECALEVOL ADA.", "LET'S PUT THEM IN ORDER LIKE THIS:  AAACDEELLOV",
          "I REALLY ENJOYED MEETING YOU ADA LOVELACE.", "Press any key to continue"});
}

TEST_F(BasicGamesE2E, GuessWithALimitOfOneIsWonAtOnce) {
    play("41_Guess", "guess", {{"WHAT LIMIT DO YOU WANT? ", "1"}, {"WHAT IT IS.", "1"}},
         {"THAT'S IT! YOU GOT IT IN 1 TRIES.", "GOOD."});
}

}  // namespace
