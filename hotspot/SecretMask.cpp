/*
 * Replaces traces of a secret in captured program output. MaskSecret splits the secret into
 * characters, has FormsOf list the spellings each may take in the output, and joins the output's
 * lines so that a trace broken across them still matches. Matcher then tries every run of
 * consecutive secret characters at every position and marks what it hits in two flag arrays,
 * indexed like the joined text. Only after all marking is the output rebuilt line by line from
 * those flags.
 */
#include "hotspot/SecretMask.h"

#include <windows.h>

#include <vector>

#include "res/Texts.h"

namespace {

// Its length is fixed, so it does not tell how many characters it covers.
const wchar_t kMask[] = L"********";
const UINT kConsoleCodePage = 936;

// One way a character of the secret may appear in the output.
struct Form {
    // Never empty, since AddForm refuses empty text; each matched form therefore moves the search
    // forward.
    std::wstring text;
    bool substituted;  // not the character itself: '?' or a look-alike may hide something else
};

bool IsSingleQuote(const std::wstring& c) {
    return c.size() == 1 && (c[0] == L'\'' || (c[0] >= 0x2018 && c[0] <= 0x201B));
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The characters of the secret; a surrogate pair is one.
std::vector<std::wstring> SplitCharacters(const std::wstring& text) {
    std::vector<std::wstring> chars;
    for (size_t i = 0; i < text.size(); ++i) {
        // A surrogate without its partner fails this test and becomes a character of its own.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            chars.push_back(text.substr(i, 2));
            ++i;
        } else {
            chars.push_back(text.substr(i, 1));
        }
    }
    return chars;
}

// The character after a trip through the console code page; flags 0 allows the nearest look-alike.
std::wstring ThroughConsole(const std::wstring& c, DWORD flags, bool* lost) {
    BOOL usedDefault = FALSE;
    char bytes[16];
    const int n = ::WideCharToMultiByte(kConsoleCodePage, flags, c.data(), static_cast<int>(c.size()), bytes,
                                        sizeof(bytes), nullptr, &usedDefault);
    if (n <= 0) {
        *lost = true;
        return std::wstring();
    }
    wchar_t back[16];
    const int m = ::MultiByteToWideChar(kConsoleCodePage, 0, bytes, n, back, 16);
    // The caller's character is compared with this result because a look-alike can come back
    // without the default character having been used.
    const std::wstring result = m > 0 ? std::wstring(back, static_cast<size_t>(m)) : std::wstring();
    *lost = usedDefault != FALSE || result != c;
    return result;
}

void AddForm(std::vector<Form>* forms, const std::wstring& text, bool substituted) {
    if (text.empty()) return;
    for (Form& f : *forms) {
        if (f.text == text) {
            // Two ways to the same text make one form, and it counts as certain as soon as one of
            // them is certain.
            f.substituted = f.substituted && substituted;
            return;
        }
    }
    forms->push_back(Form{text, substituted});
}

std::vector<Form> FormsOf(const std::wstring& c) {
    std::vector<Form> forms;
    AddForm(&forms, c, false);
    bool lost = false;
    // Best fit is switched off here so that a character with only a look-alike counts as lost too.
    ThroughConsole(c, WC_NO_BEST_FIT_CHARS, &lost);
    if (lost) {
        AddForm(&forms, L"?", true);
        if (c.size() == 2) AddForm(&forms, L"??", true);
        bool ignored = false;
        AddForm(&forms, ThroughConsole(c, 0, &ignored), true);
    }
    // PowerShell's echo of a failing line shows a tab as four spaces, which may hide anything.
    if (c == L"\t") AddForm(&forms, L"    ", true);
    // Inside the script's literal every single quotation mark is doubled.
    if (IsSingleQuote(c)) {
        // The count is taken before the loop because AddForm appends to the same vector; doubled
        // forms must not be doubled again.
        const size_t single = forms.size();
        for (size_t i = 0; i < single; ++i) AddForm(&forms, forms[i].text + forms[i].text, forms[i].substituted);
    }
    return forms;
}

// The output as one text without line ends, and where each line lies in it.
struct Lines {
    std::wstring joined;
    std::vector<size_t> lineOf;  // per character of joined
    struct Line {
        size_t begin;
        size_t end;
        std::wstring ending;  // the line-end characters after it, verbatim
    };
    std::vector<Line> lines;
};

bool IsLineEnd(wchar_t c) { return c == L'\r' || c == L'\n'; }

Lines SplitLines(const std::wstring& output) {
    Lines result;
    size_t i = 0;
    while (i < output.size()) {
        Lines::Line line{result.joined.size(), 0, std::wstring()};
        for (; i < output.size() && !IsLineEnd(output[i]); ++i) {
            result.joined += output[i];
            result.lineOf.push_back(result.lines.size());
        }
        line.end = result.joined.size();
        // Consecutive line ends all go to the line before them: "a\r\n\r\nb" gives two lines, the
        // first ending in "\r\n\r\n".
        for (; i < output.size() && IsLineEnd(output[i]); ++i) line.ending += output[i];
        result.lines.push_back(line);
    }
    return result;
}

// Depth-first search over the forms. It keeps references to the text and the forms, so both must
// outlive it.
class Matcher {
public:
    Matcher(const std::wstring& text, const std::vector<std::vector<Form>>& forms, size_t run)
        : m_text(text), m_forms(forms), m_run(run) {}

    // Marks every place where run consecutive characters from `first` on match at `at`.
    void MatchAt(size_t at, size_t first, std::vector<bool>* covered, std::vector<bool>* substituted) {
        Extend(at, at, first, first + m_run, false, covered, substituted);
    }

private:
    void Extend(size_t start, size_t at, size_t next, size_t stop, bool uncertain, std::vector<bool>* covered,
                std::vector<bool>* substituted) {
        if (next == stop) {
            // Nothing is marked until the whole run has matched; one substituted form makes all of
            // its positions uncertain.
            for (size_t k = start; k < at; ++k) {
                (*covered)[k] = true;
                if (uncertain) (*substituted)[k] = true;
            }
            return;
        }
        for (const Form& f : m_forms[next]) {
            // The position can reach the end of the text but not pass it, and there no form
            // matches.
            if (m_text.compare(at, f.text.size(), f.text) != 0) continue;
            // The loop goes on after a hit, since another form of the same character may match
            // here with a different length.
            Extend(start, at + f.text.size(), next + 1, stop, uncertain || f.substituted, covered, substituted);
        }
    }

    const std::wstring& m_text;
    const std::vector<std::vector<Form>>& m_forms;
    size_t m_run;
};

}  // namespace

std::wstring MaskSecret(const std::wstring& output, const CPassphrase& secret) {
    const std::vector<std::wstring> chars = SplitCharacters(secret.m_text);
    if (chars.empty() || output.empty()) return output;
    std::vector<std::vector<Form>> forms;
    for (const std::wstring& c : chars) forms.push_back(FormsOf(c));
    const size_t run = chars.size() < kSecretRunChars ? chars.size() : kSecretRunChars;

    const Lines lines = SplitLines(output);
    const std::wstring& text = lines.joined;
    std::vector<bool> covered(text.size(), false);
    std::vector<bool> substituted(text.size(), false);
    Matcher matcher(text, forms, run);
    for (size_t at = 0; at < text.size(); ++at) {
        // Longer traces are covered by overlapping runs: with 8 characters and a run of 4, first
        // goes from 0 to 4.
        for (size_t first = 0; first + run <= chars.size(); ++first) matcher.MatchAt(at, first, &covered, &substituted);
    }

    std::vector<bool> dropLine(lines.lines.size(), false);
    for (size_t k = 0; k < text.size(); ++k) {
        // An uncertain run that spans two lines drops both.
        if (substituted[k]) dropLine[lines.lineOf[k]] = true;
    }
    std::wstring result;
    result.reserve(output.size());
    for (size_t n = 0; n < lines.lines.size(); ++n) {
        const Lines::Line& line = lines.lines[n];
        if (dropLine[n]) {
            result += texts::kLogLineWithheld;
        } else {
            for (size_t k = line.begin; k < line.end; ++k) {
                // One mask stands for each covered stretch within a line. The test for the line's
                // start comes first, which also keeps k - 1 from going below zero.
                if (!covered[k]) result += text[k];
                else if (k == line.begin || !covered[k - 1]) result += kMask;
            }
        }
        result += line.ending;
    }
    return result;
}
