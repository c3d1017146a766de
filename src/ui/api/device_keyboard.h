#pragma once

#include "ui/api/window.h"

namespace Tolbarrows::Views {

/// Where an open keyboard stands: typing, or closed by Enter, by Escape or by a click outside it.
ENUM(KeyboardStatus, Visible, Done, Canceled, LostFocus);

/// How a keyboard opens: the text it starts from and the kind of entry.
struct KeyboardOptions {
    std::string text;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = true;
};

/// The game's on-screen keyboard: one text line over the engine's text entry, with a key grid for touch. It stays
/// closed with its last status and text until it is opened again.
class IDeviceKeyboard : public virtual Object {
public:
    /// A keyboard already open is closed as cancelled first.
    virtual void Open(KeyboardOptions options) = 0;
    virtual KeyboardStatus Status() const = 0;
    virtual std::string Text() const = 0;
    /// Closes it as cancelled when it is open; nothing otherwise.
    virtual void Close() = 0;
};

} // namespace Tolbarrows::Views
