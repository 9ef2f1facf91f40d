#pragma once
// The message box's standard buttons and the set of them a box shows.
#include <cstdint>
#include <initializer_list>

#include "FTSDialogsTypes.h"

enum TMsgDlgBtn : std::uint8_t {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};

// A set of standard buttons in 16 bits: bit n stands for the button of ordinal n.
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
        for (const TMsgDlgBtn button : buttons) bits_ |= Bit(button);
    }
    static constexpr TMsgDlgButtons FromBits(std::uint16_t bits) {
        TMsgDlgButtons set;
        set.bits_ = bits;
        return set;
    }

    constexpr bool Contains(TMsgDlgBtn button) const { return (bits_ & Bit(button)) != 0; }
    constexpr std::uint16_t Bits() const { return bits_; }
    constexpr bool operator==(const TMsgDlgButtons&) const = default;

private:
    static constexpr std::uint16_t Bit(TMsgDlgBtn button) { return static_cast<std::uint16_t>(1u << button); }
    std::uint16_t bits_ = 0;
};

// The result a standard button closes the box with; mrNone for mbHelp, which does not close it.
TModalResult MsgDlgBtnResult(TMsgDlgBtn button);
