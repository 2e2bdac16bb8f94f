// The prompt's button styles: the numbers its callers pass to SetStyle, and the create
// command to its host's RunPrompt. Other numbers show the single confirm button.
#pragma once

namespace PromptStyle {
enum Value : int {
    Yes           = 1,  // one yes button, centred
    YesNo         = 2,  // yes and no
    Confirm       = 3,  // one confirm button, centred
    ConfirmCancel = 4,  // confirm and cancel
};
}  // namespace PromptStyle
