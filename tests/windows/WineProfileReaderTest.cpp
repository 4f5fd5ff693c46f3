// The settings reader of this platform against the system's own,
// GetPrivateProfileStringA, run under Wine: the same files, the same asks,
// every answer compared byte for byte. The Windows probe prints the answer
// of the Windows body of ReadProfileString and of the bare system call; both
// must agree with the Linux body.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/CodePage1251.h"
#include "platform/ProfileFile.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"
#include "tests/windows/CPlatformProbe.h"
#include "tests/windows/CRandomSettingsFile.h"
#include "tests/windows/HexText.h"
#include "tests/windows/SettingsFileBytes.h"

namespace {

using namespace std::string_literals;

// Hex that FromHex rejects becomes an empty string, the same as an answer of no bytes. No error is
// raised here, so only the comparisons in the tests can bring such a field to light.
std::string FromHexOrEmpty(const std::string& hex) {
    std::string bytes;
    return FromHex(hex, bytes) ? bytes : std::string();
}

// One question put to both platforms in the same words. The constructor lets emplace_back build an
// Ask in place and lets the last argument be left out, which is the normal case: the Windows name
// is then derived from `path`.
struct Ask {
    // The parameters carry the names of the members. In each initialiser the name outside the
    // parentheses is the member and the one inside is the parameter, so the strings are moved out
    // of the by-value arguments.
    Ask(std::string path, std::string section, std::string key, std::string defaultValue,
        std::size_t bufferSize, std::string what, std::string windowsPath = std::string())
        : path(std::move(path)),
          section(std::move(section)),
          key(std::move(key)),
          defaultValue(std::move(defaultValue)),
          bufferSize(bufferSize),
          what(std::move(what)),
          windowsPath(std::move(windowsPath)) {}

    std::string path;  // the Unix path of the file
    std::string section;
    std::string key;
    std::string defaultValue;
    // Counted as GetPrivateProfileStringA counts it, with the closing NUL included: 4 leaves room
    // for three characters. The table asks with 0 and 1 too, so no lower bound may be assumed.
    std::size_t bufferSize;
    // Goes only into the failure text; neither platform is told it.
    std::string what;
    std::string windowsPath;  // when the Windows side names the file otherwise
};

// The three answers to one Ask as raw bytes, already out of hex. `system` is the yardstick: the
// two bodies are measured against it and not against each other.
struct Answers {
    std::string linux;
    std::string windowsBody;
    std::string system;
};

// Asks every question of both platforms, the Windows side in one start.
bool AskBoth(const std::vector<Ask>& asks, const std::string& folder, std::vector<Answers>& answers,
             std::string& error) {
    // One line for each ask, five fields parted by tabs. The names, the default and the path go in
    // hex because they may hold tabs, line ends, NULs or bytes above 0x7F, which would break a
    // line format; only the buffer size is plain decimal.
    std::string cases;
    for (const Ask& ask : asks) {
        // An ask that brings its own Windows name has it used as it stands. This is for names
        // whose bytes differ between the two sides, as with the Cyrillic folder below.
        std::string windowsPath =
            ask.windowsPath.empty() ? CPlatformProbe::WindowsPathOf(ask.path) : ask.windowsPath;
        cases += ToHex(windowsPath) + "\t" + ToHex(ask.section) + "\t" + ToHex(ask.key) + "\t" +
                 ToHex(ask.defaultValue) + "\t" + std::to_string(ask.bufferSize) + "\n";
    }
    // Cannot collide with a settings file of the fixture, since File() calls those f0.ini, f1.ini
    // and so on.
    std::string casesPath = folder + "/cases.txt";
    if (!WriteFileBytes(casesPath, cases)) {
        error = "cannot write " + casesPath;
        return false;
    }
    CPlatformProbe probe(CPlatformProbe::EPlatform::kWindows, ZOLVAND_WINDOWS_PROBE);
    std::vector<std::string> lines;
    // The questions travel in a file and not as arguments, so their number is free of any limit on
    // a command line: GeneratedFilesAgree sends 1600 at once.
    if (!probe.Run({"profile", CPlatformProbe::WindowsPathOf(casesPath)}, lines, error)) {
        return false;
    }
    // Answers carry no name of their own and are matched to asks by position alone. One missing or
    // extra line would shift all that follow and blame the wrong cases, so a differing count ends
    // the comparison.
    if (lines.size() != asks.size()) {
        error = "the Windows probe answered " + std::to_string(lines.size()) + " of " +
                std::to_string(asks.size()) + " cases";
        return false;
    }
    // Emptied only once the probe has given the right number of lines; the failures above leave
    // the caller's vector untouched.
    answers.clear();
    for (std::size_t i = 0; i < asks.size(); ++i) {
        const Ask& ask = asks[i];
        // A line is the answer of the Windows body, a tab, then that of the system call. An empty
        // answer is an empty field, so a line holding nothing but the tab is valid and gives two
        // empty strings, while a line without a tab is not.
        std::size_t tab = lines[i].find('\t');
        if (tab == std::string::npos) {
            error = "no system answer in line " + lines[i];
            return false;
        }
        // The Linux body runs here, inside the test process and after the probe has ended, on the
        // very files the probe has read. The braces fill Answers in the order of its members, so a
        // reordering there would silently swap the answers.
        answers.push_back(
            {ReadProfileString(ask.section, ask.key, ask.defaultValue, ask.bufferSize, ask.path),
             FromHexOrEmpty(lines[i].substr(0, tab)), FromHexOrEmpty(lines[i].substr(tab + 1))});
    }
    return true;
}

// Reads the file again to show what was asked about. It is called from the message part of an
// EXPECT, which is evaluated only on failure, so agreeing cases cost no second read.
std::string Describe(const Ask& ask) {
    std::string file = ReadFileBytes(ask.path);
    // At most 400 bytes, or 800 hex digits, are shown, with "..." when there is more. Without the
    // cut, a failure on the 64 KB line would bury the names and the buffer size that follow.
    return ask.what + ": file " + ToHex(file.substr(0, 400)) + (file.size() > 400 ? "..." : "") +
           " section " + ToHex(ask.section) + " key " + ToHex(ask.key) + " default " +
           ToHex(ask.defaultValue) + " buffer " + std::to_string(ask.bufferSize);
}

// Needs one answer for each ask, which AskBoth ensures whenever it returns true. EXPECT is used so
// that one run lists every case that differs.
void ExpectAllAgree(const std::vector<Ask>& asks, const std::vector<Answers>& answers) {
    for (std::size_t i = 0; i < asks.size(); ++i) {
        // Compared in hex, so that a NUL, a blank or a Windows-1251 byte can be read in the
        // failure text. Two separate checks tell which body strayed from the system.
        EXPECT_EQ(ToHex(answers[i].windowsBody), ToHex(answers[i].system))
            << "the Windows body, " << Describe(asks[i]);
        EXPECT_EQ(ToHex(answers[i].linux), ToHex(answers[i].system))
            << "the Linux body, " << Describe(asks[i]);
    }
}

class WineProfileReaderTest : public ::testing::Test {
protected:
    // Writes `contents` to a new file of the fixture's folder and gives back its path. The counter
    // keeps each file of a test apart, which matters because the asks are gathered first and the
    // files are read only later, all together.
    std::string File(const std::string& contents) {
        return m_folder.WriteFile("f" + std::to_string(m_files++) + ".ini", contents);
    }

    void ExpectAgreement(const std::vector<Ask>& asks) {
        std::vector<Answers> answers;
        std::string error;
        // Must stop here on failure: the answers would then be fewer than the asks, and
        // ExpectAllAgree indexes both by the same number.
        ASSERT_TRUE(AskBoth(asks, m_folder.Path(), answers, error)) << error;
        ExpectAllAgree(asks, answers);
    }

    CTempFolder m_folder;
    // GoogleTest builds a new fixture for each test, so the count starts again at 0 along with a
    // new folder.
    int m_files = 0;
};

// A case before its file exists: `file` is the contents, not a path. The texts are std::string so
// that literals with the s suffix keep their NUL bytes; through a plain pointer they would end at
// the first. There is no expected answer because the system's own is taken for it.
struct HandCase {
    const char* what;
    std::string file;
    std::string section;
    std::string key;
    std::string defaultValue;
    std::size_t bufferSize;
};

// The one table of cases for both bodies: what shop.ini files hold, what
// editors make of them, and where readers tend to differ.
const HandCase kHandCases[] = {
    {"plain", "[General]\r\nNETWORK MODE=1\r\n", "General", "NETWORK MODE", "0", 255},
    {"empty file", "", "General", "KEY", "d", 255},
    {"missing key", "[General]\nOTHER=v\n", "General", "KEY", "d", 255},
    {"missing section", "[Other]\nKEY=v\n", "General", "KEY", "d", 255},
    {"case of names", "[GENERAL]\nnetwork mode = 1\n", "general", "Network Mode", "0", 255},
    {"cyrillic names do not fold", "[\xCE\xE1\xF9\xE8\xE5]\n\xCA\xEB\xFE\xF7=v\n",
     "\xEE\xE1\xF9\xE8\xE5", "\xCA\xEB\xFE\xF7", "d", 255},
    {"cyrillic names exact", "[\xCE\xE1\xF9\xE8\xE5]\n\xCA\xEB\xFE\xF7=v\n", "\xCE\xE1\xF9\xE8\xE5",
     "\xCA\xEB\xFE\xF7", "d", 255},
    {"lf", "[General]\nKEY=v\nNEXT=w\n", "General", "KEY", "d", 255},
    {"cr lf", "[General]\r\nKEY=v\r\n", "General", "KEY", "d", 255},
    {"cr alone", "[General]\rKEY=v\rNEXT=w", "General", "NEXT", "d", 255},
    {"lf cr", "[General]\n\rKEY=v\n\r", "General", "KEY", "d", 255},
    {"cr inside a value", "[General]\nKEY=a\rb\n", "General", "KEY", "d", 255},
    {"no last line end", "[General]\nKEY=v", "General", "KEY", "d", 255},
    {"blanks around everything", "  [ General ]  \n\t KEY \t=\t v \t\n", "General", "KEY", "d",
     255},
    {"vertical tab and form feed are blanks", "\v[General]\n\fKEY\v=\f v \v\n", "General", "KEY",
     "d", 255},
    {"no-break space is no blank", "[General]\nKEY=\xA0v\xA0\n", "General", "KEY", "d", 255},
    {"asked names are trimmed", "[General]\nKEY=v\n", " General\t", " KEY ", "d", 255},
    {"double quotes", "[General]\nKEY=\"a b\"\n", "General", "KEY", "d", 255},
    {"single quotes", "[General]\nKEY='a b'\n", "General", "KEY", "d", 255},
    {"blanks inside quotes", "[General]\nKEY=  \" a \"  \n", "General", "KEY", "d", 255},
    {"unmatched quotes", "[General]\nKEY=\"a'\n", "General", "KEY", "d", 255},
    {"lone quote", "[General]\nKEY=\"\n", "General", "KEY", "d", 255},
    {"empty quotes", "[General]\nKEY=\"\"\n", "General", "KEY", "d", 255},
    {"quote inside", "[General]\nKEY=\"a\"b\"\n", "General", "KEY", "d", 255},
    {"quoted value that just fits", "[General]\nKEY=\"abc\"\n", "General", "KEY", "d", 4},
    {"quoted value one longer", "[General]\nKEY=\"abc\"\n", "General", "KEY", "d", 5},
    {"quoted value cut", "[General]\nKEY=\"abcdef\"\n", "General", "KEY", "d", 4},
    {"quoted one character, buffer 2", "[General]\nKEY=\"a\"\n", "General", "KEY", "d", 2},
    {"semicolon line is a key", "[General]\n;KEY=c\n", "General", ";KEY", "d", 255},
    {"semicolon line hides nothing", "[General]\n;KEY=c\nKEY=v\n", "General", "KEY", "d", 255},
    {"semicolon inside a value", "[General]\nKEY=v ;c\n", "General", "KEY", "d", 255},
    {"commented header is a key", ";[General]\nKEY=v\n", "General", "KEY", "d", 255},
    {"first key wins", "[General]\nKEY=first\nKEY=second\n", "General", "KEY", "d", 255},
    {"first section wins", "[General]\nA=1\n[general]\nKEY=v\n", "General", "KEY", "d", 255},
    {"first section, key found", "[General]\nKEY=1\n[Other]\n[General]\nKEY=2\n", "General", "KEY",
     "d", 255},
    {"key without equals", "[General]\nKEY\nKEY=v\n", "General", "KEY", "d", 255},
    {"key without equals, blanks", "[General]\nKEY \nKEY=v\n", "General", "KEY", "d", 255},
    {"equals in a value", "[General]\nKEY=a=b\n", "General", "KEY", "d", 255},
    {"empty key name", "[General]\n=v\n", "General", "", "d", 255},
    {"empty value", "[General]\nKEY=\n", "General", "KEY", "d", 255},
    {"blank value", "[General]\nKEY=   \n", "General", "KEY", "d", 255},
    {"keys before any section", "KEY=v\n[General]\n", "", "KEY", "d", 255},
    {"empty section name is not the top", "[]\nKEY=v\n", "", "KEY", "d", 255},
    {"header without bracket is a key", "[General\nKEY=v\n", "", "KEY", "d", 255},
    {"bracket line with equals", "[General]\n[=v\n", "General", "[", "d", 255},
    {"header to the last bracket", "[General]]\nKEY=v\n", "General]", "KEY", "d", 255},
    {"text after the header", "[General] ; note\nKEY=v\n", "General", "KEY", "d", 255},
    {"nul ends a value", "[General]\nKEY=a \0b\n"s, "General", "KEY", "d", 255},
    {"nul ends a key", "[General]\nK\0EY=w\n"s, "General", "K", "d", 255},
    {"nul after a blank in a key", "[General]\nK \0EY=w\n"s, "General", "K", "d", 255},
    {"nul ends a section", "[Gen\0eral]\nKEY=w\n"s, "Gen", "KEY", "d", 255},
    {"nul line", "[General]\n\0\n=v\n"s, "General", "", "d", 255},
    {"nul inside quotes", "[General]\nKEY=\" \0a\"\n"s, "General", "KEY", "d", 255},
    {"nul in the asked key", "[General]\nKEY=v\n", "General", "KEY\0x"s, "d", 255},
    {"control characters stay", "[General]\nKEY=\x1Cv\x1F\x7F\n", "General", "KEY", "d", 255},
    {"ctrl-z is a blank", "\x1A[General\x1A]\nKEY\x1A=\x1Av \x1A\n\x1A", "General", "KEY", "d",
     255},
    {"ctrl-z in an asked name", "[General]\nKEY=v\n", "General", "KEY\x1A", "d", 255},
    {"windows-1251 bytes", "[General]\nKEY=\xCC\xE0\xE3\xE0\xE7\xE8\xED \x98\x88\xFF\n", "General",
     "KEY", "d", 255},
    {"utf-8 without mark stays bytes", "[General]\nKEY=\xD1\x81\xD0\xB5\n", "General", "KEY", "d",
     255},
    {"utf-8 mark", Utf8Mark() + "[General]\r\nKEY=\xD1\x81\xD0\xB5\xD1\x80\xE2\x82\xAC\r\n",
     "General", "KEY", "d", 255},
    {"utf-8 best fit", Utf8Mark() + "[General]\nKEY=\xC3\xA9\xC3\x80\xE4\xB8\x80\xEF\xBC\xA1\n",
     "General", "KEY", "d", 255},
    {"utf-8 malformed",
     Utf8Mark() + "[General]\nKEY=a\xFF"
                  "b\xC3"
                  "c\xE2\x82"
                  "d\xED\xA0\x80"
                  "e\xF0\x9F\x98\x80"
                  "f\xC0\x80g\xF4\x90\x80\x80|\xF8\x88\x80\x80\x80|\xE2(\xA1|\xC2\n",
     "General", "KEY", "d", 255},
    {"utf-8 mark twice", Utf8Mark() + Utf8Mark() + "[General]\nKEY=v\n", "General", "KEY", "d",
     255},
    {"utf-8 mark after a blank", " " + Utf8Mark() + "[General]\nKEY=v\n", "General", "KEY", "d",
     255},
    {"utf-8 mark only", Utf8Mark(), "General", "KEY", "d", 255},
    {"utf-16 le mark",
     LittleEndianMark() + Utf16Le(u"[General]\r\nKEY=\u0441\u0435\u0440\u00E9\u4E00\r\n"),
     "General", "KEY", "d", 255},
    {"utf-16 be mark", BigEndianMark() + Utf16Be(u"[General]\nKEY=\u0441\u20AC\n"), "General",
     "KEY", "d", 255},
    {"utf-16 without mark", Utf16Le(u"[General]\r\nKEY=v\r\n"), "General", "KEY", "d", 255},
    {"utf-16 odd last byte", LittleEndianMark() + Utf16Le(u"[General]\nKEY=v\n") + "A", "General",
     "KEY", "d", 255},
    {"utf-16 surrogates", LittleEndianMark() + Utf16Le(u"[General]\nKEY=\U0001F600x\xD800y\n"),
     "General", "KEY", "d", 255},
    {"utf-16 cyrillic names", LittleEndianMark() + Utf16Le(u"[\u041E\u0431\u0449]\nK=v\n"),
     "\xCE\xE1\xF9", "K", "d", 255},
    {"utf-16 unicode blanks stay", LittleEndianMark() + Utf16Le(u"[General]\nKEY=\u3000v\u0085\n"),
     "General", "KEY", "d", 255},
    {"utf-16 name by best fit does not match",
     LittleEndianMark() + Utf16Le(u"[General]\n\u00E9=v\n"), "General", "e", "d", 255},
    {"utf-16 mark only", LittleEndianMark(), "General", "KEY", "d", 255},
    {"utf-16 mark twice", LittleEndianMark() + LittleEndianMark() + Utf16Le(u"[General]\nKEY=v\n"),
     "General", "KEY", "d", 255},
    {"default kept", "[General]\n", "General", "KEY", "localhost", 255},
    {"default trailing spaces go", "[General]\n", "General", "KEY", "\td\t  ", 255},
    {"default quotes go", "[General]\n", "General", "KEY", "\"d\" ", 255},
    {"default single quotes", "[General]\n", "General", "KEY", "' d '", 255},
    {"default quoted, just fits", "[General]\n", "General", "KEY", "\"abc\"", 4},
    {"default up to a nul", "[General]\n", "General", "KEY", "d \0x"s, 255},
    {"default empty", "[General]\n", "General", "KEY", "", 255},
    {"buffer 0", "[General]\nKEY=abcd\n", "General", "KEY", "default", 0},
    {"buffer 1", "[General]\nKEY=abcd\n", "General", "KEY", "default", 1},
    {"buffer 2", "[General]\nKEY=abcd\n", "General", "KEY", "default", 2},
    {"buffer 5", "[General]\nKEY=abcd\n", "General", "KEY", "default", 5},
    {"default in buffer 4", "[General]\n", "General", "KEY", "default", 4},
    {"address of 300", "[General]\r\nFIREBIRD SERVER ADDRESS=" + std::string(300, 'a') + "\r\n",
     "General", "FIREBIRD SERVER ADDRESS", "localhost", 255},
    {"line of 64 KB", "[General]\n" + std::string(65536, 'q') + "\nKEY=v\n", "General", "KEY", "d",
     255},
};

// Each case gets a file of its own, and the whole table goes to the probe in one batch. A new row
// needs no code here: it is asked of all three readers and fails only if they differ.
TEST_F(WineProfileReaderTest, HandCasesAgree) {
    std::vector<Ask> asks;
    for (const HandCase& c : kHandCases) {
        asks.emplace_back(File(c.file), c.section, c.key, c.defaultValue, c.bufferSize, c.what);
    }
    ExpectAgreement(asks);
}

TEST_F(WineProfileReaderTest, FilesThatAreNoSettingsFileAgree) {
    // Opening a fifo for reading normally blocks until a writer comes, and none ever does here. A
    // reader that opened the path without care would hang the test instead of failing it.
    std::string fifo = m_folder.File("fifo.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string zero = m_folder.File("zero.ini");
    // /dev/zero has no end, so reading until the end of the file would never return.
    std::filesystem::create_symlink("/dev/zero", zero);
    std::string linked = m_folder.File("linked.ini");
    // The counterpart of the link above. Both are symbolic links and differ only in their target,
    // so a reader that judged the link itself and not what it points to could not treat them
    // differently.
    std::filesystem::create_symlink(File("[General]\nKEY=v\n"), linked);
    // On Linux a directory can be opened for reading and fails only at the read, a different path
    // through a reader than a missing file.
    std::filesystem::create_directory(m_folder.File("folder.ini"));
    // A folder of Cyrillic letters: the Windows side names it in
    // Windows-1251, the Linux side in UTF-8, and both read the same file.
    std::string shop = m_folder.File(u8"Магазин");
    std::filesystem::create_directory(shop);
    WriteFileBytes(shop + "/shop.ini", "[General]\nKEY=v\n");

    // Section, key and default are the same in all of these, so the answer alone tells what
    // happened: "v" means the file was read, "d" that it was not.
    std::vector<Ask> asks = {
        {m_folder.File("missing.ini"), "General", "KEY", "d", 255, "missing file"},
        {fifo, "General", "KEY", "d", 255, "fifo without writer"},
        {zero, "General", "KEY", "d", 255, "link to /dev/zero"},
        {linked, "General", "KEY", "d", 255, "link to a file"},
        {m_folder.File("folder.ini"), "General", "KEY", "d", 255, "a folder"},
        {shop + "/shop.ini", "General", "KEY", "d", 255, "cyrillic folder",
         CPlatformProbe::WindowsPathOf(m_folder.File("Магазин")) + "\\shop.ini"},
    };
    ExpectAgreement(asks);
}

// Past the bound this platform stops, where Wine reads on: the nearest safe
// answer is the default, never half a line.
TEST_F(WineProfileReaderTest, OversizedFileIsReadOnlyUpToTheBound) {
    // The head is 18 bytes, so a whole line, FIRST, lies well inside the bound.
    std::string head = "[General]\nFIRST=f\n";
    // Sized so that the bound falls inside the value of KEY. Head and filler end 8 bytes before
    // it; the line end takes one, "KEY=" four, and the last three are "val". A reader that used
    // the cut line would answer "val", which neither list below accepts.
    std::string file = head + std::string(kLongestProfileFile - head.size() - 8, 'x') +
                       "\nKEY=value-past-the-bound\nLAST=l\n";
    std::string path = File(file);
    // One key before the bound, one across it and one wholly past it.
    std::vector<Ask> asks = {{path, "General", "FIRST", "d", 255, "first"},
                             {path, "General", "KEY", "d", 255, "across"},
                             {path, "General", "LAST", "d", 255, "last"}};
    // ExpectAgreement cannot serve here, as the two sides are meant to differ. AskBoth is called
    // directly and each side is held to its own list.
    std::vector<Answers> answers;
    std::string error;
    ASSERT_TRUE(AskBoth(asks, m_folder.Path(), answers, error)) << error;
    // The system's answers are written out too, so the test also notices if the system stops
    // reading on and the difference described above no longer exists.
    const char* systemAnswers[] = {"f", "value-past-the-bound", "l"};
    const char* linuxAnswers[] = {"f", "d", "d"};
    for (std::size_t i = 0; i < asks.size(); ++i) {
        EXPECT_EQ(answers[i].system, systemAnswers[i]) << asks[i].what;
        EXPECT_EQ(answers[i].linux, linuxAnswers[i]) << asks[i].what;
    }
}

// Every character of the Basic Multilingual Plane (but NUL, CR, LF and the
// surrogates) through a UTF-16 file: the code page's exact characters, its
// best fit and its '?' agree with the system's conversion.
TEST_F(WineProfileReaderTest, EveryCharacterConvertsAlike) {
    // One file with 256 keys, K0 to K255, each holding the 256 characters that share a high byte.
    std::u16string text = u"[General]\r\n";
    for (unsigned high = 0; high < 256; ++high) {
        // The "x" here and the one after the loop fence the value in. Without them a blank or a
        // quote at either end could be trimmed, and the character would never be compared. The key
        // is plain digits, so the conversion only widens it.
        text += u"K" + Windows1251ToUtf16(std::to_string(high)) + u"=x";
        for (unsigned low = 0; low < 256; ++low) {
            char16_t c = static_cast<char16_t>(high * 256 + low);
            // NUL and the line ends could end the value early, and a surrogate alone is no
            // character. They are replaced and not dropped, so places stay fixed: in a code page
            // of one byte per character, U+0410 (high 4, low 16) stands at offset 17 of the answer
            // for K4, after the leading "x".
            bool skipped = c == 0 || c == u'\n' || c == u'\r' || (c >= 0xD800 && c < 0xE000);
            text += skipped ? u'x' : c;
        }
        text += u"x\r\n";
    }
    std::string path = File(LittleEndianMark() + Utf16Le(text));
    std::vector<Ask> asks;
    for (unsigned high = 0; high < 256; ++high) {
        // The value is 258 characters, one byte each in Windows-1251, so 1024 leaves it uncut.
        // Asking row by row makes a failure name its block: "characters from 1024" is the one that
        // starts at U+0400.
        asks.push_back({path, "General", "K" + std::to_string(high), "d", 1024,
                        "characters from " + std::to_string(high * 256)});
    }
    ExpectAgreement(asks);
}

// 400 files with four asks each make 1600 cases in one start of the probe. The seeds are fixed
// numbers and stand in the failure text, so a failing file can be found again by its seed.
TEST_F(WineProfileReaderTest, GeneratedFilesAgree) {
    constexpr unsigned kFiles = 400;
    constexpr int kAsksPerFile = 4;
    std::vector<Ask> asks;
    for (unsigned seed = 1; seed <= kFiles; ++seed) {
        CRandomSettingsFile generator(seed);
        // The file is generated before any question about it; a different order of calls on the
        // generator may give other cases for the same seed.
        std::string path = File(generator.Bytes());
        for (int i = 0; i < kAsksPerFile; ++i) {
            std::string section;
            std::string key;
            generator.Ask(section, key);
            // A braced list is evaluated from left to right, so Default() is called before
            // BufferSize(). In a call with parentheses the compiler could choose the order, and a
            // seed might not mean the same ask everywhere.
            asks.push_back({path, section, key, generator.Default(), generator.BufferSize(),
                            "seed " + std::to_string(seed)});
        }
    }
    ExpectAgreement(asks);
}

}  // namespace
