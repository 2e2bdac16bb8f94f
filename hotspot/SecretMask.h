// Takes a secret out of text that a program printed about it (the captured PowerShell output).
#pragma once
#include <string>

#include "hotspot/Passphrase.h"

// The output with no run of kSecretRunChars or more consecutive characters of secret left in
// any form PowerShell prints it: as typed, with its single quotation marks doubled, with the
// characters outside the console's code page 936 as '?' (a surrogate pair as one or two) or
// as their nearest character, with a tab as four spaces, and broken across lines anywhere. Such a run is replaced by a
// mask; a line where the run took a substituted form, so that what it hides cannot be told
// for certain, is left out and a marker stands in its place. Line ends stay as they are.
std::wstring MaskSecret(const std::wstring& output, const CPassphrase& secret);

// The shortest run of the secret's characters that is masked (or the whole, shorter secret).
constexpr size_t kSecretRunChars = 4;
