#include "rtl/Text.h"

#include "rtl/Convert.h"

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

constexpr char32_t FirstStrongIsolate = 0x2068;
constexpr char32_t PopDirectionalIsolate = 0x2069;

bool OpensIsolate(char32_t C) {
    return C == 0x2066 || C == 0x2067 || C == FirstStrongIsolate; // LRI, RLI, FSI
}

// The paragraph separators of the bidirectional algorithm (class B): each
// starts the algorithm afresh, isolates included.
bool SeparatesParagraphs(char32_t C) {
    return C == 0x0A || C == 0x0D || (C >= 0x1C && C <= 0x1E) || C == 0x85 || C == 0x2029;
}

// Calls Each(code point, where it starts, its length in bytes) along S; a
// byte that begins no well-formed sequence counts as U+FFFD of length 1.
template <typename F> void ForEachCodePoint(std::string_view S, F&& Each) {
    for (size_t I = 0; I < S.size();) {
        char32_t C = 0;
        size_t Length = DecodeUtf8(S, I, C);
        if (Length == 0) {
            C = 0xFFFD;
            Length = 1;
        }
        Each(C, I, Length);
        I += Length;
    }
}

// One line of quoted text as a balanced isolate.
void AppendIsolated(std::string& Out, std::string_view Line) {
    if (Line.empty())
        return;
    size_t Open = 0;
    size_t Unopened = 0;
    ForEachCodePoint(Line, [&](char32_t C, size_t, size_t) {
        if (OpensIsolate(C))
            ++Open;
        else if (C == PopDirectionalIsolate && Open > 0)
            --Open;
        else if (C == PopDirectionalIsolate)
            ++Unopened;
    });
    const std::string First = EncodeUtf8(FirstStrongIsolate);
    const std::string Pop = EncodeUtf8(PopDirectionalIsolate);
    for (size_t K = 0; K <= Unopened; ++K)
        Out += First;
    Out += Line;
    for (size_t K = 0; K <= Open; ++K)
        Out += Pop;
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

std::string IsolateQuotedText(std::string_view BoxText) {
    // "'", the quoted text, a conversion's tail, perhaps the full stop.
    std::string_view Tail;
    for (const std::string_view Message : {NotAnIntegerTail, NotAFloatTail})
        for (const std::string_view Stop : {"", "."})
            if (BoxText.size() > Message.size() + Stop.size() && BoxText.ends_with(Stop) &&
                BoxText.substr(0, BoxText.size() - Stop.size()).ends_with(Message))
                Tail = BoxText.substr(BoxText.size() - Message.size() - Stop.size());
    if (Tail.empty() || !BoxText.starts_with('\''))
        return std::string(BoxText);
    const std::string_view Quoted = BoxText.substr(1, BoxText.size() - 1 - Tail.size());

    std::string Out = "'";
    size_t LineStart = 0;
    ForEachCodePoint(Quoted, [&](char32_t C, size_t At, size_t Length) {
        if (!SeparatesParagraphs(C))
            return;
        AppendIsolated(Out, Quoted.substr(LineStart, At - LineStart));
        Out += Quoted.substr(At, Length);
        LineStart = At + Length;
    });
    AppendIsolated(Out, Quoted.substr(LineStart));
    Out += Tail;
    return Out;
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
