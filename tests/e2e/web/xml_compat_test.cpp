// The browser build reads particle descriptions with its own small XML reader (engine/compat);
// here it is read side by side with pugixml on the pack's files and on damaged input.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define pugi web_pugi
#include "engine/compat/pugixml.hpp"
#undef pugi

namespace {

// The dictionary as "key=type:value" lines, or "error" when the text does not read.
template <class Doc, class Node> std::vector<std::string> read_dict(const std::string& xml) {
    Doc doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return {"error"};
    Node dict = doc.child("plist").child("dict");
    if (!dict) return {"no dict"};
    std::vector<std::string> out;
    for (Node k = dict.child("key"); k; k = k.next_sibling("key")) {
        Node v = k.next_sibling();
        out.push_back(std::string(k.child_value()) + "=" + (v ? std::string(v.name()) + ":" + v.child_value() : "-"));
    }
    return out;
}
std::vector<std::string> by_pugixml(const std::string& xml) { return read_dict<pugi::xml_document, pugi::xml_node>(xml); }
std::vector<std::string> by_compat(const std::string& xml) {
    return read_dict<web_pugi::xml_document, web_pugi::xml_node>(xml);
}

TEST(WebXmlReader, ReadsEveryParticleFileOfThePackAsPugixmlDoes) {
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(SAGA_PACK_DIR)) {
        if (e.path().extension() != ".plist") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(by_compat(text.str()), by_pugixml(text.str())) << e.path();
        ++files;
    }
    EXPECT_GT(files, 5);
}

TEST(WebXmlReader, AgreesWithPugixmlOnAwkwardAndDamagedText) {
    const char* cases[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">"
        "<plist version=\"1.0\"><dict><key>a</key><real>1.5</real><!-- note --><key>b</key><true/></dict></plist>",
        "<plist><dict><key>t</key><string>&lt;x&gt; &amp; &#65;&#x42;</string></dict></plist>",
        "<plist><dict><key>c</key><string><![CDATA[a<b]]></string></dict></plist>",
        "<plist><dict>\n  <key>w</key>\n  <integer> 7 </integer>\n</dict></plist>",
        "<plist><dict><key>last</key></dict></plist>",
        "<plist><dict><key>a</key><real>1</real></plist>",  // mismatched end tag
        "<plist><dict><key>a</key><real>1</real>",           // cut short
        "<plist><dict><key a='1>x</key></dict></plist>",     // broken attribute
        "<plist><dict><key>a</key><string>&bogus; &amp &#xZZ; R&amp;D</string></dict></plist>",
        "",
        "just text",
        "<plist></plist>",
    };
    for (const char* xml : cases) EXPECT_EQ(by_compat(xml), by_pugixml(xml)) << xml;
}

}  // namespace
