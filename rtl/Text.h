#pragma once

// Text helpers of the run-time library: UTF-8 encoding, the error box's text
// and the application title. All text is UTF-8.

#include <string>
#include <string_view>

// The UTF-8 form of one code point; one that is no Unicode scalar value (a
// surrogate or beyond U+10FFFF) becomes U+FFFD, as everywhere else text is
// decoded.
std::string EncodeUtf8(char32_t C);

// The text of an error box: the message, with a full stop appended when it is
// not empty and its last character lies above "." in the character code.
std::string ErrorBoxText(std::string_view Message);

// The error box's text as the box shows it. In the message of a failed
// conversion (Convert.h), each line of the quoted text is set apart as a
// bidirectional isolate, U+2068 FIRST STRONG ISOLATE ... U+2069 POP
// DIRECTIONAL ISOLATE, so that no direction control typed there can reorder
// the message's own words: an isolate opened in a line and left open is
// closed before the line's own PDI, and a PDI without its opener meets one
// of the FSIs added in front, so that the line's PDI closes the line's FSI.
// Everything else stays as it is; any other text comes back unchanged.
std::string IsolateQuotedText(std::string_view BoxText);

// The application title derived from the executable's path: the file name
// without directory, cut at the first ".", every character after the first in
// lower case ("PVorbel" gives "Pvorbel").
std::string ApplicationTitle(std::string_view ExecutablePath);
