#include "rtl/Text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace {

// Lower-case form of one code point; the Latin, Greek and Cyrillic capitals
// of the basic blocks and the full-width Latin capitals, everything else as
// it is.
char32_t LowerCase(char32_t C) {
    if ((C >= U'A' && C <= U'Z') || (C >= 0xC0 && C <= 0xDE && C != 0xD7) ||
        (C >= 0x391 && C <= 0x3A9 && C != 0x3A2) || (C >= 0x410 && C <= 0x42F) ||
        (C >= 0xFF21 && C <= 0xFF3A))
        return C + 0x20;
    if (C >= 0x400 && C <= 0x40F)
        return C + 0x50;
    return C;
}

// Length of the well-formed UTF-8 sequence at S[I] and its code point;
// 0 when the bytes there are not one.
size_t DecodeUtf8(std::string_view S, size_t I, char32_t& C) {
    const auto Lead = static_cast<unsigned char>(S[I]);
    size_t Length = 0;
    char32_t Min = 0;
    if (Lead < 0x80) {
        C = Lead;
        return 1;
    }
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Length = 2;
        C = Lead & 0x1FU;
        Min = 0x80;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        C = Lead & 0x0FU;
        Min = 0x800;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        C = Lead & 0x07U;
        Min = 0x10000;
    } else {
        return 0;
    }
    if (S.size() - I < Length)
        return 0;
    for (size_t K = 1; K < Length; ++K) {
        const auto Byte = static_cast<unsigned char>(S[I + K]);
        if ((Byte & 0xC0U) != 0x80)
            return 0;
        C = (C << 6) | (Byte & 0x3FU);
    }
    if (C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
        return 0;
    return Length;
}

} // namespace

std::string EncodeUtf8(char32_t C) {
    if (C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
        C = 0xFFFD;
    std::string Out;
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (C >> 18));
        Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
    return Out;
}

std::string ErrorBoxText(std::string_view Message) {
    std::string Text(Message);
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.')
        Text += '.';
    return Text;
}

std::string ApplicationTitle(std::string_view ExecutablePath) {
    std::string_view Name = ExecutablePath;
    if (const size_t Slash = Name.rfind('/'); Slash != std::string_view::npos)
        Name.remove_prefix(Slash + 1);
    if (const size_t Dot = Name.find('.'); Dot != std::string_view::npos)
        Name = Name.substr(0, Dot);

    // Bytes that are not well-formed UTF-8 are kept as they are.
    std::string Title;
    size_t I = 0;
    bool First = true;
    while (I < Name.size()) {
        char32_t C = 0;
        const size_t Length = DecodeUtf8(Name, I, C);
        if (Length == 0 || First) {
            const size_t Keep = Length == 0 ? 1 : Length;
            Title.append(Name, I, Keep);
            I += Keep;
        } else {
            Title += EncodeUtf8(LowerCase(C));
            I += Length;
        }
        First = false;
    }
    return Title;
}
