#pragma once

// The quality level in use for one test (shadows, shadow fit and shadow
// distance set, the rest the first built-in level), restored afterwards.

#include <vector>

#include "Runtime/Player/QualitySettings.h"

namespace CameraTests
{
class QualityLevel
{
public:
    QualityLevel(int shadows, int projection, float distance)
        : m_Saved(GetQualitySettings().GetLevels()), m_SavedIndex(GetQualitySettings().GetCurrentIndex())
    {
        QualitySetting level = QualitySettings::GetBuiltinLevel(0);
        level.shadows = shadows;
        level.shadowProjection = projection;
        level.shadowDistance = distance;
        GetQualitySettings().GetLevels() = {level};
        GetQualitySettings().SetCurrentIndex(0);
    }
    ~QualityLevel()
    {
        GetQualitySettings().GetLevels() = m_Saved;
        GetQualitySettings().SetCurrentIndex(m_SavedIndex);
    }
    QualityLevel(const QualityLevel&) = delete;
    QualityLevel& operator=(const QualityLevel&) = delete;

    QualitySetting& Get() { return GetQualitySettings().GetLevels()[0]; }

private:
    std::vector<QualitySetting> m_Saved;
    int m_SavedIndex;
};
} // namespace CameraTests
