#pragma once

#include "features/linked_audio/linked_audio_waveform_data.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

#include <optional>

namespace zentrik {

// The backing track's waveform strip: a rounded surface with a grid and one
// line per peak, the offset on the centre line. Dragging is driven from QML
// (beginDrag, dragBy, endDrag) and answered with offsetRequested. The
// colours come from the theme.
class LinkedAudioWaveformItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        zentrik::LinkedAudioWaveformData waveform READ waveform WRITE setWaveform NOTIFY waveformChanged)
    // False while no waveform is loaded: nothing is drawn and drags do nothing.
    Q_PROPERTY(bool hasWaveform READ hasWaveform WRITE setHasWaveform NOTIFY waveformChanged)
    Q_PROPERTY(qint64 offsetMillis READ offsetMillis WRITE setOffsetMillis NOTIFY offsetMillisChanged)
    Q_PROPERTY(QColor surfaceColor MEMBER _surfaceColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor gridColor MEMBER _gridColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor peakColor MEMBER _peakColor NOTIFY colorsChanged)

public:
    static constexpr double cornerRadius = 16;

    explicit LinkedAudioWaveformItem(QQuickItem *parent = nullptr);

    LinkedAudioWaveformData waveform() const { return _waveform; }
    void setWaveform(const LinkedAudioWaveformData &waveform);
    bool hasWaveform() const { return _hasWaveform; }
    void setHasWaveform(bool hasWaveform);
    qint64 offsetMillis() const { return _offsetMillis; }
    void setOffsetMillis(qint64 offsetMillis);

    Q_INVOKABLE void beginDrag();
    // The drag's horizontal movement since the last call.
    Q_INVOKABLE void dragBy(double deltaX);
    Q_INVOKABLE void endDrag();

    void paint(QPainter *painter) override;

signals:
    void waveformChanged();
    void offsetMillisChanged();
    void colorsChanged();
    void offsetRequested(qint64 offsetMillis);

private:
    LinkedAudioWaveformData _waveform;
    bool _hasWaveform = false;
    qint64 _offsetMillis = 0;
    std::optional<qint64> _dragStartOffset;
    double _dragDistance = 0;
    QColor _surfaceColor;
    QColor _gridColor;
    QColor _peakColor;
};

}  // namespace zentrik
