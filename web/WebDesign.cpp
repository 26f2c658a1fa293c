// Writes what the browser edition's page takes from the program's design,
// from the constants the press and the desktop program are built with, so
// that a change to the design is made in one place. Run by the build, under
// node:
//
//   web_design DESIGN.JS DESIGN.CSS MANIFEST.IN MANIFEST
//
// design.js, for the page's script: the designed client area, the window
// colour, the N box's first text and the error box's caption.
// design.css, for its style: the window colour, the designed client area and
// the controls' boxes.
// The web app manifest: MANIFEST.IN with @BTN_FACE@ the window colour.

#include "press/Design.h"
#include "rtl/Text.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// The error box's caption: the title the program's name gives, as on the
// desktop.
constexpr std::string_view ProgramName = "PVorbel";

std::string CssColour(TColor Color) {
    char Text[8];
    std::snprintf(Text, sizeof Text, "#%02x%02x%02x", Color & 0xFF, (Color >> 8) & 0xFF,
                  (Color >> 16) & 0xFF);
    return Text;
}

// A JavaScript string literal of UTF-8 text.
std::string Quoted(std::string_view Text) {
    std::string Out = "'";
    for (const char C : Text) {
        if (C == '\'' || C == '\\') {
            Out += '\\';
            Out += C;
        } else if (static_cast<unsigned char>(C) < 0x20) {
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\x%02x", static_cast<unsigned char>(C));
            Out += Escape;
        } else {
            Out += C;
        }
    }
    return Out + "'";
}

std::string Px(int32_t Value) {
    return std::to_string(Value) + "px";
}

// A length of the window, enlarged with it where the browser's minimum font
// size makes the page's text larger (style.css).
std::string Zoomed(int32_t Value) {
    return "calc(" + Px(Value) + " * var(--text-zoom))";
}

std::string BoxRule(std::string_view Selector, const TControlBox& Box) {
    return std::string(Selector) + " { left: " + Zoomed(Box.Left) + "; top: " + Zoomed(Box.Top) +
           "; width: " + Zoomed(Box.Width) + "; height: " + Zoomed(Box.Height) + "; }\n";
}

// Every "@BTN_FACE@" in Text as the window colour.
std::string WithColour(std::string Text) {
    constexpr std::string_view Mark = "@BTN_FACE@";
    const std::string Colour = CssColour(design::BtnFace);
    for (size_t At = Text.find(Mark); At != std::string::npos; At = Text.find(Mark, At))
        Text.replace(At, Mark.size(), Colour);
    return Text;
}

bool Read(const char* Path, std::string& Text) {
    std::ifstream File(Path, std::ios::binary);
    Text.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
    if (!File) {
        std::fprintf(stderr, "web_design: cannot read %s\n", Path);
        return false;
    }
    return true;
}

bool Write(const char* Path, const std::string& Text) {
    std::ofstream File(Path, std::ios::binary);
    File << Text;
    File.close();
    if (!File) {
        std::fprintf(stderr, "web_design: cannot write %s\n", Path);
        return false;
    }
    return true;
}

} // namespace

int main(int Argc, char** Argv) {
    if (Argc != 5) {
        std::fprintf(stderr, "usage: web_design DESIGN.JS DESIGN.CSS MANIFEST.IN MANIFEST\n");
        return 2;
    }
    std::string Manifest;
    if (!Read(Argv[3], Manifest))
        return 1;
    const std::string Header = "Written by the build from the program's design (press/Design.h, "
                               "web/WebDesign.cpp): edit those, not this file.";
    const std::string Script =
        "// " + Header + "\n'use strict';\n\nconst Design = Object.freeze({\n" +
        "  clientWidth: " + std::to_string(design::ClientWidth) + ",\n" +
        "  clientHeight: " + std::to_string(design::ClientHeight) + ",\n" +
        "  btnFace: " + Quoted(CssColour(design::BtnFace)) + ",\n" +
        "  nText: " + Quoted(design::NText) + ",\n" +
        "  caption: " + Quoted(ApplicationTitle(ProgramName)) + ",\n" + "});\n";
    const std::string Style =
        "/* " + Header + " */\n:root {\n  --btn-face: " + CssColour(design::BtnFace) +
        ";\n  --client-width: " + Px(design::ClientWidth) +
        ";\n  --client-height: " + Px(design::ClientHeight) + ";\n}\n" +
        BoxRule("#exit", design::ExitButton) + BoxRule("#go", design::GOButton) +
        BoxRule("#n", design::NEdit) + BoxRule("#r", design::REdit);
    return Write(Argv[1], Script) && Write(Argv[2], Style) && Write(Argv[4], WithColour(Manifest))
               ? 0
               : 1;
}
