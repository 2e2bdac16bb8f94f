// CPairFrame: the frame of a pair whose content is a TContent (a CContentDialog). It makes the
// content object, lets the frame class hand it its values, and gives the content back typed.
#pragma once
#include <memory>

#include "skin/LayeredFrame.h"

template <class TContent>
class CPairFrame : public CLayeredFrame {
public:
    using CLayeredFrame::CLayeredFrame;

    TContent* Content() const { return static_cast<TContent*>(m_pContentDlg.get()); }

protected:
    // Hands the frame's values to the new content before its window is made.
    virtual void PrepareContent(TContent& content) {}

    std::unique_ptr<CContentDialog> CreateContentObject() final {
        auto content = std::make_unique<TContent>();
        PrepareContent(*content);
        return content;
    }
};
