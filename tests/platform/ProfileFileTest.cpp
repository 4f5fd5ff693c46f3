/*
 * Pins down how ReadProfileString reads an ini file: which line supplies the value, how it is
 * trimmed, unquoted, converted and cut, and when the default comes back instead. Most tests go
 * through the fixture, which writes the given bytes to shop.ini in a temporary folder and reads
 * one key back. Reads that might hang or exhaust memory run in a forked child that sends the value
 * back through a pipe. The last test calls FindProfileValue directly on text, without a file.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>

#include "platform/ProfileFile.h"
#include "platform/ProfileParser.h"
#include "tests/support/CTempFolder.h"

namespace {

using namespace std::string_literals;

// The size counts a terminator, so a value read with it has at most 254 characters.
constexpr std::size_t kShopBuffer = 255;

class ProfileFileTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test writes to a path built
    // on an empty folder name.
    void SetUp() override { ASSERT_FALSE(m_folder.Path().empty()) << "no temporary folder"; }

    std::string ReadFrom(const std::string& contents, const std::string& section,
                         const std::string& key, const std::string& defaultValue,
                         std::size_t bufferSize = kShopBuffer) {
        std::string path = m_folder.WriteFile("shop.ini", contents);
        return ReadProfileString(section, key, defaultValue, bufferSize, path);
    }

    // The default "0" shows for a missing key only; a key that is present but empty gives "".
    std::string ReadNetworkMode(const std::string& contents) {
        return ReadFrom(contents, "General", "NETWORK MODE", "0");
    }

    CTempFolder m_folder;
};

struct NetworkModeCase {
    const char* file;
    const char* expected;
};

// The value is text and is not checked as a number, so "1x" and "yes" come back unchanged. Blanks
// and tabs around names and values go, and ASCII case in section and key names does not matter.
TEST_F(ProfileFileTest, NetworkModeComesOutAsWritten) {
    const NetworkModeCase cases[] = {
        {"[General]\r\nFIREBIRD SERVER ADDRESS=db\r\n", "0"},
        {"[General]\r\nNETWORK MODE=\r\n", ""},
        {"[General]\r\nNETWORK MODE=1\r\n", "1"},
        {"[General]\r\nNETWORK MODE=2\r\n", "2"},
        {"[General]\r\nNETWORK MODE=-1\r\n", "-1"},
        {"[General]\r\nNETWORK MODE=1x\r\n", "1x"},
        {"[General]\r\nNETWORK MODE=  1\r\n", "1"},
        {"[General]\r\nNETWORK MODE=0\r\n", "0"},
        {"[General]\r\nNETWORK MODE=yes\r\n", "yes"},
        {"[General]\r\nNETWORK MODE=x1\r\n", "x1"},
        {"[general]\r\nnetwork mode=1\r\n", "1"},
        {"[GENERAL]\nNetwork Mode = 1\n", "1"},
        {"  [ General ]  \n\tNETWORK MODE\t=\t1\t\n", "1"},
    };
    for (const NetworkModeCase& c : cases) {
        EXPECT_EQ(ReadNetworkMode(c.file), c.expected) << "file: " << c.file;
    }
}

// `file` is a std::string because some cases contain NUL bytes; with the s suffix the literal
// keeps its full length, where a plain C string would end at the first NUL.
struct ProfileCase {
    const char* what;
    std::string file;
    const char* expected;
};

// The search stops at the first match, even a useless one: a second section of the same name is
// not looked into, and a bare KEY line gives the default although KEY=v follows. "[General]]"
// names the section "General]", so it does not match. In the marked UTF-8 case D1 81 becomes F1 in
// windows-1251, the accented e becomes a plain e, and the character without a counterpart and the
// stray FF become one question mark each. The expected text is split after \xF1 because the e
// would otherwise count as another hex digit.
TEST_F(ProfileFileTest, ReadsTheWayTheShopFileIsWritten) {
    const ProfileCase cases[] = {
        {"empty file", "", "dflt"},
        {"section missing", "[Other]\nKEY=v\n", "dflt"},
        {"key missing", "[General]\nOTHER=v\n", "dflt"},
        {"no section at all", "KEY=v\n", "dflt"},
        {"key before any section", "KEY=v\n[General]\nOTHER=w\n", "dflt"},
        {"key in a later section", "[Other]\nKEY=v\n[General]\nKEY=w\n", "w"},
        {"section ends at the next one", "[General]\nA=1\n[Other]\nKEY=v\n", "dflt"},
        {"no newline at all", "[General]\nKEY=v", "v"},
        {"crlf", "[General]\r\nKEY=v\r\nNEXT=w\r\n", "v"},
        {"utf-8 bom", "\xEF\xBB\xBF[General]\nKEY=v\n", "v"},
        {"double quotes removed", "[General]\nKEY=\"a b\"\n", "a b"},
        {"single quotes removed", "[General]\nKEY='a b'\n", "a b"},
        {"blanks inside quotes kept", "[General]\nKEY=\" a \"\n", " a "},
        {"unmatched quotes kept", "[General]\nKEY=\"a'\n", "\"a'"},
        {"lone quote kept", "[General]\nKEY=\"\n", "\""},
        {"quote inside kept", "[General]\nKEY=a\"b\n", "a\"b"},
        {"comment line", "[General]\n;KEY=c\nKEY=v\n", "v"},
        {"indented comment", "[General]\n  ; KEY=c\n", "dflt"},
        {"semicolon inside a value", "[General]\nKEY=a;b\n", "a;b"},
        {"commented section header", ";[General]\nKEY=v\n", "dflt"},
        {"first key wins", "[General]\nKEY=first\nKEY=second\n", "first"},
        {"first section of a name wins", "[General]\nA=1\n[general]\nKEY=v\n", "dflt"},
        {"line without equals is a key without value", "[General]\nKEY\nKEY=v\n", "dflt"},
        {"other key without equals", "[General]\nOTHER\nKEY=v\n", "v"},
        {"equals inside a value", "[General]\nKEY=a=b\n", "a=b"},
        {"empty value", "[General]\nKEY=\n", ""},
        {"blank value", "[General]\nKEY=   \n", ""},
        {"header without closing bracket is a key", "[General\nKEY=v\n", "dflt"},
        {"header up to its last bracket", "[General]]\nKEY=v\n", "dflt"},
        {"cr alone ends a line", "[General]\rKEY=v\rNEXT=w\r", "v"},
        {"utf-16 with its mark", "\xFF\xFE[\0G\0e\0n\0e\0r\0a\0l\0]\0\n\0K\0E\0Y\0=\0\x41\x04\n\0"s,
         "\xF1"},
        {"utf-16 without its mark", "[\0G\0e\0n\0e\0r\0a\0l\0]\0\n\0K\0E\0Y\0=\0v\0\n\0"s, "dflt"},
        {"utf-8 with its mark comes back in windows-1251",
         "\xEF\xBB\xBF[General]\nKEY=\xD1\x81\xC3\xA9\xE4\xB8\x80\xFF\n",
         "\xF1"
         "e??"},
        {"text after the closing bracket", "[General] ; note\nKEY=v\n", "v"},
        {"windows-1251 bytes pass", "[General]\nKEY=\xCC\xE0\xE3\xE0\xE7\xE8\xED\n",
         "\xCC\xE0\xE3\xE0\xE7\xE8\xED"},
        {"nul before the section", "\0\0\n[General]\nKEY=v\n"s, "v"},
        {"nul inside a key", "[General]\nK\0EY=w\nKEY=v\n"s, "v"},
    };
    for (const ProfileCase& c : cases) {
        std::string value = ReadFrom(c.file, "General", "KEY", "dflt");
        // EXPECT_STREQ compares up to the first NUL only; the next test compares the full length.
        EXPECT_STREQ(value.c_str(), c.expected) << c.what;
    }
}

TEST_F(ProfileFileTest, NulEndsAValue) {
    // The blank after "a" stays: it is not at the end of the line, where blanks are trimmed, and
    // the NUL cuts the value only after that.
    EXPECT_EQ(ReadFrom("[General]\nKEY=a \0b\n"s, "General", "KEY", ""), "a ");
}

TEST_F(ProfileFileTest, KeyMatchesCyrillicBytesExactly) {
    // Only ASCII letters fold: the capital and small forms of a Cyrillic
    // letter are different bytes and different keys.
    std::string file = "[\xCE\xE1\xF9\xE8\xE5]\n\xCA\xEB\xFE\xF7=v\n";
    EXPECT_EQ(ReadFrom(file, "\xCE\xE1\xF9\xE8\xE5", "\xCA\xEB\xFE\xF7", "d"), "v");
    // EE in place of CE alters only the first letter of the section; the line below does the same
    // to the key with EA in place of CA.
    EXPECT_EQ(ReadFrom(file, "\xEE\xE1\xF9\xE8\xE5", "\xCA\xEB\xFE\xF7", "d"), "d");
    EXPECT_EQ(ReadFrom(file, "\xCE\xE1\xF9\xE8\xE5", "\xEA\xEB\xFE\xF7", "d"), "d");
}

TEST_F(ProfileFileTest, MissingFileGivesTheDefault) {
    EXPECT_EQ(ReadProfileString("General", "FIREBIRD SERVER ADDRESS", "localhost", kShopBuffer,
                                m_folder.Path() + "/shop.ini"),
              "localhost");
}

TEST_F(ProfileFileTest, FolderInPlaceOfTheFileGivesTheDefault) {
    // On Linux a folder can be opened for reading and fails only when it is read, so a successful
    // open alone proves nothing.
    EXPECT_EQ(ReadProfileString("General", "KEY", "dflt", kShopBuffer, m_folder.Path()), "dflt");
}

TEST_F(ProfileFileTest, ValueIsCutToTheBufferLessOne) {
    std::string address(300, 'a');
    // Index 253 is the 254th character and the last one kept; the z at index 254 is the first one
    // lost. An error of one in either direction changes the result.
    address[253] = 'y';
    address[254] = 'z';
    std::string value = ReadFrom("[General]\r\nFIREBIRD SERVER ADDRESS=" + address + "\r\n",
                                 "General", "FIREBIRD SERVER ADDRESS", "localhost");
    EXPECT_EQ(value, address.substr(0, 254));
}

struct BufferCase {
    std::size_t bufferSize;
    const char* fromFile;
    const char* fromDefault;
};

// A buffer of n yields at most n - 1 characters, from the file and from the default alike: 5 holds
// all of "abcd" but cuts "default" to "defa". Size 0 must give an empty text too, though 0 - 1
// would wrap round to a huge unsigned length.
TEST_F(ProfileFileTest, BufferSizeBoundsValueAndDefault) {
    const BufferCase cases[] = {
        {0, "", ""},       {1, "", ""},         {2, "a", "d"},
        {4, "abc", "def"}, {5, "abcd", "defa"}, {6, "abcd", "defau"},
    };
    for (const BufferCase& c : cases) {
        EXPECT_EQ(ReadFrom("[General]\nKEY=abcd\n", "General", "KEY", "default", c.bufferSize),
                  c.fromFile)
            << "buffer " << c.bufferSize;
        EXPECT_EQ(ReadFrom("[General]\n", "General", "KEY", "default", c.bufferSize), c.fromDefault)
            << "buffer " << c.bufferSize;
    }
}

TEST_F(ProfileFileTest, CutHappensAfterQuotesAreRemoved) {
    // Cutting first would leave the opening quote and "ab", with no closing quote to match.
    EXPECT_EQ(ReadFrom("[General]\nKEY=\"abcdef\"\n", "General", "KEY", "", 4), "abc");
}

TEST_F(ProfileFileTest, BinaryGarbageGivesTheDefault) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // A seeded mt19937 yields the same numbers on every platform, so the seed in the failure
        // message is enough to rebuild the garbage.
        std::mt19937 random(seed);
        std::string garbage(64 * 1024, '\0');
        for (char& byte : garbage) {
            byte = static_cast<char>(random() & 0xFF);
        }
        EXPECT_EQ(ReadNetworkMode(garbage), "0") << "seed " << seed;
    }
}

TEST_F(ProfileFileTest, MegabyteLinesAreRead) {
    std::string longLine(1 << 20, 'q');
    // Three lines of 1 MiB make the file slightly larger than 3 MiB, so kLongestProfileFile has to
    // stay above that for NEXT, on the last line, to be found.
    std::string file = longLine + "\n[General]\n" + longLine + "\nKEY=" + longLine + "\nNEXT=v";
    EXPECT_EQ(ReadFrom(file, "General", "NEXT", "d"), "v");
    EXPECT_EQ(ReadFrom(file, "General", "KEY", "d", kShopBuffer), longLine.substr(0, 254));
    // One more than the length leaves room for the terminator, so the value comes back whole.
    EXPECT_EQ(ReadFrom(file, "General", "KEY", "d", longLine.size() + 1), longLine);
}

TEST_F(ProfileFileTest, SectionHeaderOfAMegabyteMatchesNothing) {
    // The long header has no closing bracket and opens no section, so the KEY=v below it belongs
    // to none and the later section supplies w.
    std::string file = "[" + std::string(1 << 20, 'G') + "\nKEY=v\n[General]\nKEY=w\n";
    EXPECT_EQ(ReadFrom(file, "General", "KEY", "d"), "w");
}

// Reads in a child process that a hang or a crash cannot take the test run
// with: the child has 10 seconds and 1 GB of address space (none under
// AddressSanitizer, whose shadow memory needs more).
bool ReadInChild(const std::string& path, std::string& value) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return false;
    }
    pid_t child = ::fork();
    // A failed fork gives -1 and takes the parent's path: the pipe is then empty, and the final
    // check returns false.
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::alarm(10);
#if !defined(__SANITIZE_ADDRESS__)
        struct rlimit limit = {1L << 30, 1L << 30};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        // With this buffer the value has at most 254 bytes, which an empty pipe takes in one
        // write, so the child does not wait for the reader.
        std::string read = ReadProfileString("General", "KEY", "dflt", kShopBuffer, path);
        ssize_t written = ::write(pipeEnds[1], read.data(), read.size());
        ::_exit(written == static_cast<ssize_t>(read.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    value.clear();
    char chunk[512];
    ssize_t got = 0;
    // Ends when the child has exited or been killed, as that closes the last write end; the alarm
    // therefore bounds this wait as well.
    while ((got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0) {
        value.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    // `child > 0` must come first, because waitpid with -1 would wait for whatever child there is.
    // A child killed by the alarm or by a crash fails WIFEXITED.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Opening a fifo that has no writer blocks, and /dev/zero never ends, so the kind of file has to
// be known before reading. Links are followed: the one to a regular file is read, the one to
// /dev/zero is not.
TEST_F(ProfileFileTest, OnlyARegularFileIsRead) {
    std::string fifo = m_folder.File("fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string zero = m_folder.File("zero.ini");
    std::filesystem::create_symlink("/dev/zero", zero);
    std::string linked = m_folder.File("linked.ini");
    std::filesystem::create_symlink(m_folder.WriteFile("real.ini", "[General]\nKEY=v\n"), linked);

    struct {
        std::string path;
        const char* expected;
    } cases[] = {{fifo, "dflt"}, {zero, "dflt"}, {"/dev/null", "dflt"}, {linked, "v"}};
    for (const auto& c : cases) {
        std::string value;
        ASSERT_TRUE(ReadInChild(c.path, value)) << c.path << ": the read hung or crashed";
        EXPECT_EQ(value, c.expected) << c.path;
    }
}

TEST_F(ProfileFileTest, FileIsReadUpToItsLastWholeLineWithinTheBound) {
    // The key line that crosses the bound is not read as half a value.
    std::string head = "[General]\nFIRST=f\n";
    // The head has 18 bytes, so head, filler and line end together stop 7 bytes before the bound.
    // Those 7 bytes hold "KEY=val", and a reader that accepted the cut line would return "val"
    // instead of the default.
    std::string filler(kLongestProfileFile - head.size() - 8, 'x');
    std::string file = head + filler + "\nKEY=value-past-the-bound\nLAST=l\n";
    std::string path = m_folder.WriteFile("big.ini", file);
    EXPECT_EQ(ReadProfileString("General", "FIRST", "d", kShopBuffer, path), "f");
    EXPECT_EQ(ReadProfileString("General", "KEY", "d", kShopBuffer, path), "d");
    EXPECT_EQ(ReadProfileString("General", "LAST", "d", kShopBuffer, path), "d");

    // A file of exactly the bound is whole, even without a last line end.
    std::string exact = head + std::string(kLongestProfileFile - head.size() - 7, 'x') + "\nLAST=l";
    ASSERT_EQ(exact.size(), kLongestProfileFile);
    path = m_folder.WriteFile("exact.ini", exact);
    EXPECT_EQ(ReadProfileString("General", "LAST", "d", kShopBuffer, path), "l");
}

// The result tells whether the key was found, and `value` is written only then, so a caller may
// put its default there beforehand.
TEST(ProfileParserTest, MissingKeyLeavesTheValueAlone) {
    std::string value = "kept";
    EXPECT_FALSE(FindProfileValue("[General]\nOTHER=x\n", "General", "KEY", value));
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(FindProfileValue("[General]\nKEY=x\n", "General", "KEY", value));
    EXPECT_EQ(value, "x");
}

}  // namespace
