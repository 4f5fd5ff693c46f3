// The named-object test of the Windows body (OpenMutexA) under Wine and of
// the Linux body, each against a holder of its own platform in a second
// process: while the holder runs the name exists, other names do not, and
// after the holder has ended the name is gone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/windows/CPlatformProbe.h"
#include "tests/windows/HexText.h"

namespace {

struct Platform {
    CPlatformProbe::EPlatform platform;
    const char* program;
    const char* what;
};

bool AskExist(const Platform& on, const std::vector<std::string>& names,
              std::vector<std::string>& answers, std::string& error) {
    std::vector<std::string> arguments = {"exists"};
    for (const std::string& name : names) {
        arguments.push_back(ToHex(name));
    }
    CPlatformProbe probe(on.platform, on.program);
    return probe.Run(arguments, answers, error);
}

TEST(WineNamedObjectTest, BothBodiesSeeTheHolderAndItsEnd) {
    // The shop program's name in shape, unique to this run: the real name is
    // machine-wide on Linux, and other tests hold it there.
    std::string held = "Local\\{zolvand-test-" + std::to_string(::getpid()) + "}";
    std::vector<std::string> names = {held, held + "-other", "Global\\" + held.substr(6)};
    const std::vector<std::string> whileHeld = {"1", "0", "0"};
    const std::vector<std::string> afterEnd = {"0", "0", "0"};

    const Platform platforms[] = {
        {CPlatformProbe::EPlatform::kLinux, ZOLVAND_LINUX_PROBE, "linux"},
        {CPlatformProbe::EPlatform::kWindows, ZOLVAND_WINDOWS_PROBE, "windows"},
    };
    for (const Platform& on : platforms) {
        std::string error;
        std::vector<std::string> answers;
        ASSERT_TRUE(AskExist(on, names, answers, error)) << on.what << ": " << error;
        EXPECT_EQ(answers, afterEnd) << on.what << ", before the holder";

        CPlatformProbe holder(on.platform, on.program);
        std::string firstLine;
        ASSERT_TRUE(holder.Start({"hold", ToHex(held)}, firstLine, error))
            << on.what << ": " << error;
        ASSERT_EQ(firstLine, "held") << on.what;
        ASSERT_TRUE(AskExist(on, names, answers, error)) << on.what << ": " << error;
        EXPECT_EQ(answers, whileHeld) << on.what << ", while held";

        ASSERT_TRUE(holder.Finish(error)) << on.what << ": " << error;
        ASSERT_TRUE(AskExist(on, names, answers, error)) << on.what << ": " << error;
        EXPECT_EQ(answers, afterEnd) << on.what << ", after the holder";
    }
}

}  // namespace
