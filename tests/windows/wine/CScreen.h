#pragma once

#include <map>
#include <string>
#include <vector>

// What the window reader saw of one program: its visible top-level windows
// and their controls, each a set of named fields (texts in UTF-8).
class CScreen {
public:
    struct Item {
        std::map<std::string, std::string> fields;
        std::string Field(const std::string& name) const;
        int Number(const std::string& name) const;
    };
    struct Window : Item {
        std::vector<Item> controls;
        // The control of that id; an item without fields when there is none.
        const Item& Control(int id) const;
        // The texts of its statics, joined by line feeds.
        std::string StaticTexts() const;
    };

    static CScreen Parse(const std::string& readerOutput);

    const std::vector<Window>& Windows() const { return m_windows; }
    // The first window of that title; null when none shows.
    const Window* Find(const std::string& title) const;
    std::string Describe() const;

private:
    std::vector<Window> m_windows;
    std::string m_text;
};
