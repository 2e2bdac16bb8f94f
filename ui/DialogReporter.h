// CDialogReporter: the create command shown in the tool's own dialogs, the prompt and the
// waiting window, at the main window's scale.
#pragma once
#include "ui/CreateReporter.h"

class CDialogReporter : public ICreateReporter {
public:
    // `scale` is the main window's factor, read at each call (the frame sets it late).
    explicit CDialogReporter(const float& scale) : m_scale(scale) {}

    INT_PTR RunPrompt(const std::wstring& text, int style) override;
    std::unique_ptr<IProgressView> MakeProgress() override;

private:
    const float& m_scale;
};
