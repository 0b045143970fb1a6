// The part of pugixml's reading interface the engine uses (particle property lists), for the
// WebAssembly build: Debian ships pugixml as a native library only, with no source to compile
// for the browser. Elements, text, comments, processing instructions, a DOCTYPE, CDATA and
// the five predefined entities plus numeric character references are understood.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pugi {

// Parses an XML buffer in one recursive pass into a tree of heap nodes, then lets callers walk it
// through light handles. xml_document owns the root and holds the read cursor that its parsing
// helpers share and advance. Each node owns its children and points back to its parent, and the
// stored index is what makes stepping to the next sibling possible. Loading comes first: handles
// taken from a document point into its current tree and do not keep it alive.
struct xml_node_data {
    std::string name;   // empty for the document
    std::string value;  // the text directly inside (first text run)
    std::vector<std::unique_ptr<xml_node_data>> children;
    xml_node_data* parent = nullptr;
    std::size_t index = 0;  // among the parent's children
};

// A non-owning handle, cheap to copy. Lookups that find nothing return an empty handle, and calls
// on an empty handle give "" or another empty handle, so chains such as child("a").child("b") need
// no check in between.
class xml_node {
public:
    xml_node() = default;
    explicit xml_node(xml_node_data* d) : d_(d) {}
    explicit operator bool() const { return d_ != nullptr; }
    bool operator!() const { return d_ == nullptr; }
    const char* name() const { return d_ ? d_->name.c_str() : ""; }
    const char* child_value() const { return d_ ? d_->value.c_str() : ""; }
    xml_node child(const char* name) const {
        if (!d_) return {};
        for (auto& c : d_->children)
            if (c->name == name) return xml_node(c.get());
        return {};
    }
    xml_node first_child() const { return d_ && !d_->children.empty() ? xml_node(d_->children.front().get()) : xml_node(); }
    // The document and an empty handle have no parent, so both end here.
    xml_node next_sibling() const {
        if (!d_ || !d_->parent) return {};
        auto& s = d_->parent->children;
        return d_->index + 1 < s.size() ? xml_node(s[d_->index + 1].get()) : xml_node();
    }
    // The search starts after this node, so repeating the call visits later siblings of that name
    // in document order.
    xml_node next_sibling(const char* name) const {
        for (xml_node n = next_sibling(); n; n = n.next_sibling())
            if (std::strcmp(n.name(), name) == 0) return n;
        return {};
    }

protected:
    xml_node_data* d_ = nullptr;
};

struct xml_parse_result {
    bool ok = false;
    // Bytes from the start of the buffer to where parsing stopped.
    std::ptrdiff_t offset = 0;
    const char* why = "";
    explicit operator bool() const { return ok; }
    const char* description() const { return ok ? "No error" : why; }
};

class xml_document : public xml_node {
public:
    xml_document() : root_(new xml_node_data) { d_ = root_.get(); }
    // Replaces the old tree, so handles from an earlier load dangle. The buffer is only read
    // during the call, since names and values are copied into the nodes. After a failure the nodes
    // built so far stay reachable, so check the result first.
    xml_parse_result load_buffer(const void* data, std::size_t size) {
        root_.reset(new xml_node_data);
        d_ = root_.get();
        p_ = static_cast<const char*>(data);
        begin_ = p_;
        end_ = p_ + size;
        xml_parse_result r;
        const char* why = parse_content(root_.get());
        // At the top level parse_content also returns without an error when it meets "</", which
        // leaves input unread; that is an end tag nothing opened.
        if (!why && p_ < end_) why = "Unexpected end tag";
        if (!why && root_->children.empty()) why = "No document element found";
        r.ok = why == nullptr;
        r.why = why ? why : "";
        r.offset = p_ - begin_;
        return r;
    }

private:
    bool starts(const char* s) const {
        const std::size_t n = std::strlen(s);
        return std::size_t(end_ - p_) >= n && std::memcmp(p_, s, n) == 0;
    }
    // Leaves the cursor just after the match, or at the end of input when there is none.
    bool skip_past(const char* s) {
        const std::size_t n = std::strlen(s);
        for (; p_ + n <= end_; ++p_)
            if (std::memcmp(p_, s, n) == 0) {
                p_ += n;
                return true;
            }
        p_ = end_;
        return false;
    }
    static bool name_char(char c) {
        return c && !std::strchr(" \t\r\n/>=<\"'", c);
    }
    // strchr also matches the terminating zero of its list, so without the last test a zero byte
    // would count as space.
    void skip_space() {
        while (p_ < end_ && std::strchr(" \t\r\n", *p_) && *p_) ++p_;
    }
    static void put_utf8(std::string& out, unsigned long c) {
        if (c < 0x80) out += char(c);
        else if (c < 0x800) { out += char(0xC0 | (c >> 6)); out += char(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) { out += char(0xE0 | (c >> 12)); out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F)); }
        else { out += char(0xF0 | (c >> 18)); out += char(0x80 | ((c >> 12) & 0x3F)); out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F)); }
    }
    // Text up to the next '<', entities decoded; one not understood stays as written, as
    // pugixml leaves it.
    const char* read_text(std::string& out) {
        while (p_ < end_ && *p_ != '<') {
            if (*p_ != '&') { out += *p_++; continue; }
            const char* semi = static_cast<const char*>(std::memchr(p_, ';', std::size_t(end_ - p_)));
            const char* lt = static_cast<const char*>(std::memchr(p_, '<', std::size_t(end_ - p_)));
            // With no ';' before the next '<' this is a bare ampersand; taking it as an entity
            // would swallow markup.
            if (!semi || (lt && lt < semi)) { out += *p_++; continue; }
            const std::string ent(p_ + 1, semi);
            std::string decoded;
            if (ent == "amp") decoded = "&";
            else if (ent == "lt") decoded = "<";
            else if (ent == "gt") decoded = ">";
            else if (ent == "quot") decoded = "\"";
            else if (ent == "apos") decoded = "'";
            else if (ent.size() > 1 && ent[0] == '#') {
                char* e = nullptr;
                const bool hex = ent[1] == 'x';
                const unsigned long c = std::strtoul(ent.c_str() + (hex ? 2 : 1), &e, hex ? 16 : 10);
                // The whole reference must be digits: "&#x41;" parses 41 in base 16, giving 65,
                // "A". "&#233;" is 0xE9 and becomes the two bytes C3 A9.
                if (e && !*e && e != ent.c_str() + (hex ? 2 : 1) && c <= 0x10FFFF) put_utf8(decoded, c);
            }
            // Only the '&' is copied here; the rest of the unknown entity follows as ordinary
            // characters.
            if (decoded.empty()) { out += *p_++; continue; }
            out += decoded;
            p_ = semi + 1;
        }
        return nullptr;
    }
    // Children of `parent` up to its end tag (or the end of input for the document).
    const char* parse_content(xml_node_data* parent) {
        bool have_text = false;
        while (p_ < end_) {
            if (*p_ != '<') {
                std::string text;
                if (const char* e = read_text(text)) return e;
                // Blank runs between child elements don't count as the text, so in "<a> <b/>x</a>"
                // the value is "x". A kept run is not trimmed.
                if (!have_text && text.find_first_not_of(" \t\r\n") != std::string::npos) {
                    if (!parent->parent && parent->name.empty()) return "Text outside the document element";
                    parent->value = text;
                    have_text = true;
                }
                continue;
            }
            if (starts("<!--")) { if (!skip_past("-->")) return "Error parsing comment"; continue; }
            if (starts("<?")) { if (!skip_past("?>")) return "Error parsing document declaration/processing instruction"; continue; }
            if (starts("<![CDATA[")) {
                p_ += 9;
                const char* s = p_;
                if (!skip_past("]]>")) return "Error parsing CDATA section";
                // The cursor is already past "]]>", hence the 3: for "<![CDATA[a<b]]>" the value
                // is "a<b", with no entity decoding.
                if (!have_text) { parent->value.assign(s, p_ - 3); have_text = true; }
                continue;
            }
            // Must come after the comment and CDATA tests, which begin with the same two
            // characters.
            if (starts("<!")) {
                // Declarations inside the [ ] of a DOCTYPE contain '>' too, so only one outside
                // the brackets ends it.
                int depth = 0;
                for (; p_ < end_; ++p_) {
                    if (*p_ == '[') ++depth;
                    else if (*p_ == ']') --depth;
                    else if (*p_ == '>' && depth == 0) break;
                }
                if (p_ >= end_) return "Error parsing document type declaration";
                ++p_;
                continue;
            }
            if (starts("</")) return nullptr;  // the caller checks the name
            ++p_;
            const char* s = p_;
            while (p_ < end_ && name_char(*p_)) ++p_;
            if (p_ == s) return "Error parsing start element tag";
            auto node = std::make_unique<xml_node_data>();
            node->name.assign(s, p_);
            node->parent = parent;
            // Taken before the push, so it equals the position the node is about to get.
            node->index = parent->children.size();
            // Attributes are read and dropped: nothing here asks for them.
            for (;;) {
                skip_space();
                if (p_ >= end_) return "Error parsing start element tag";
                if (*p_ == '/' || *p_ == '>') break;
                while (p_ < end_ && name_char(*p_)) ++p_;
                skip_space();
                if (p_ >= end_ || *p_ != '=') return "Error parsing attribute";
                ++p_;
                skip_space();
                if (p_ >= end_ || (*p_ != '"' && *p_ != '\'')) return "Error parsing attribute";
                const char q = *p_++;
                // Only the same quote character closes the value, so a '>' or the other quote
                // inside it does not end the tag.
                const char* close = static_cast<const char*>(std::memchr(p_, q, std::size_t(end_ - p_)));
                if (!close) return "Error parsing attribute";
                p_ = close + 1;
            }
            // The node itself stays put when ownership moves into the vector, so this pointer
            // remains valid.
            xml_node_data* raw = node.get();
            parent->children.push_back(std::move(node));
            if (*p_ == '/') {
                if (p_ + 1 >= end_ || p_[1] != '>') return "Error parsing start element tag";
                p_ += 2;
                continue;
            }
            ++p_;
            // Each nested element adds a level of recursion, so stack use grows with the depth of
            // the input.
            if (const char* e = parse_content(raw)) return e;
            if (!starts("</")) return "Start-end tags mismatch";
            p_ += 2;
            const char* n = p_;
            while (p_ < end_ && name_char(*p_)) ++p_;
            if (std::string(n, p_) != raw->name) return "Start-end tags mismatch";
            skip_space();
            if (p_ >= end_ || *p_ != '>') return "Error parsing end element tag";
            ++p_;
        }
        // Input ran out: fine for the document, but an element still waiting for its end tag is an
        // error.
        if (parent->parent || !parent->name.empty()) return "Start-end tags mismatch";
        return nullptr;
    }

    std::unique_ptr<xml_node_data> root_;
    const char* p_ = nullptr;
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
};

}  // namespace pugi
