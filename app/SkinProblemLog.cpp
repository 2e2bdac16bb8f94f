/*
 * Logs a frame picture that is missing, as a fixed text followed by its decimal id.
 */
#include "app/SkinProblemLog.h"

#include "log/ToolLog.h"
#include "res/Texts.h"

#include <string>

void LogSkinProblem(skin::Problem what, UINT id) {
    // Any other problem value writes nothing.
    switch (what) {
    case skin::Problem::kFramePictureMissing: {
        const std::wstring message = std::wstring(texts::kLogFramePictureMissing) + std::to_wstring(id);
        WriteToolLog(message);
        break;
    }
    }
}
