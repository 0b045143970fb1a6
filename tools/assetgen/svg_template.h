// SVG drawings as templates: a manifest row names a drawing under assets/art/ and gives its
// parameters; shared parts (a face, a hand, a button frame) are separate files included by
// the drawings that use them.
//
//   {{name}}              the parameter's value (an error when it has none)
//   {{name=default}}      the value, or the default when the row does not give one
//   {{name|f:arg|g}}      the value passed through filters (see below)
//   {{> group/part k=v}}  the part assets/art/group/part.svg, expanded with the current
//                         parameters plus k=v; a part that is a whole SVG document
//                         contributes what is inside its <svg> element
//
// Tokens nest, innermost first: {{> spa/pattern_{{i|mod:3}}}} picks a part by index.
// Filters: pick:a,b,c (the value as an index into the list, wrapping), mod:n, add:n, mul:n,
// shade:f (a #rrggbb colour lightened towards white for f > 0, darkened for f < 0),
// words ('_' becomes a space: manifest values hold no spaces), upper.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

namespace assetgen {

using Params = std::map<std::string, std::string>;

struct TemplateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Expands every token of `text`; `art_dir` is the root that part paths are relative to and
// `where` names the text in error messages. Throws TemplateError.
std::string expand_template(const std::string& text, const Params& params, const std::string& art_dir,
                            const std::string& where);

// Reads art_dir/drawing.svg and expands it. Throws TemplateError.
std::string expand_drawing(const std::string& art_dir, const std::string& drawing, const Params& params);

// A #rrggbb colour moved towards white (f > 0) or black (f < 0) by |f|.
std::string shade_colour(const std::string& hex, double f);

}  // namespace assetgen
