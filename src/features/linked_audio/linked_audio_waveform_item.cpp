/*
 * Paints the waveform strip and turns horizontal drags into requests for a new offset. A drag runs
 * from beginDrag through dragBy to endDrag and never changes _offsetMillis itself: dragBy emits
 * offsetRequested, and the strip moves when setOffsetMillis is called with the accepted value.
 * Setters ignore equal values and otherwise notify and schedule a repaint.
 */
#include "features/linked_audio/linked_audio_waveform_item.h"

#include "features/linked_audio/waveform_geometry.h"

#include <QPainter>
#include <QPainterPath>

namespace zentrik {

namespace geometry = waveform_geometry;

LinkedAudioWaveformItem::LinkedAudioWaveformItem(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &LinkedAudioWaveformItem::colorsChanged, this, [this] { update(); });
}

void LinkedAudioWaveformItem::setWaveform(const LinkedAudioWaveformData &waveform) {
    // Equality compares the shared peak storage by pointer, so this is cheap however long the
    // waveform is; separately built waveforms with equal peaks count as different.
    if (waveform == _waveform) return;
    _waveform = waveform;
    emit waveformChanged();
    update();
}

void LinkedAudioWaveformItem::setHasWaveform(bool hasWaveform) {
    if (hasWaveform == _hasWaveform) return;
    _hasWaveform = hasWaveform;
    emit waveformChanged();
    update();
}

void LinkedAudioWaveformItem::setOffsetMillis(qint64 offsetMillis) {
    if (offsetMillis == _offsetMillis) return;
    _offsetMillis = offsetMillis;
    emit offsetMillisChanged();
    update();
}

void LinkedAudioWaveformItem::beginDrag() {
    if (!_hasWaveform) return;
    _dragStartOffset = _offsetMillis;
    _dragDistance = 0;
}

void LinkedAudioWaveformItem::dragBy(double deltaX) {
    if (!_hasWaveform || width() <= 0) return;
    // The distance is summed and applied to the offset held at the start, because _offsetMillis
    // may already follow earlier requests. After moves of 10 and 5, the second request is for 15
    // from the start, not 5 from an offset already moved.
    _dragDistance += deltaX;
    emit offsetRequested(geometry::draggedOffset(_dragStartOffset.value_or(_offsetMillis), _dragDistance,
                                                 width(), _waveform.durationMillis()));
}

void LinkedAudioWaveformItem::endDrag() {
    _dragStartOffset.reset();
    _dragDistance = 0;
}

void LinkedAudioWaveformItem::paint(QPainter *painter) {
    const double w = width();
    const double h = height();
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, w, h), cornerRadius, cornerRadius);
    painter->fillPath(outline, _surfaceColor);

    painter->setPen(QPen(_gridColor, 1));
    // Seven lines divide the width into eighths; a strip 800 wide has them at 100 to 700.
    for (int eighth = 1; eighth < 8; ++eighth)
        painter->drawLine(QLineF(w * eighth / 8, 0, w * eighth / 8, h));
    painter->drawLine(QLineF(0, h / 2, w, h / 2));

    if (!_hasWaveform || _waveform.isEmpty()) return;
    // Set after the background and grid, so that peaks near the corners stay inside the rounded
    // outline.
    painter->setClipPath(outline);
    QPen peakPen(_peakColor, 2);
    peakPen.setCapStyle(Qt::RoundCap);
    painter->setPen(peakPen);
    const auto &peaks = _waveform.peaks();
    const auto count = static_cast<std::int64_t>(peaks.size());
    // Only the peaks over the strip are drawn.
    std::vector<QLineF> lines;
    lines.reserve(peaks.size());
    for (std::int64_t i = 0; i < count; ++i) {
        const double x = geometry::peakCentreX(i, count, w, _offsetMillis, _waveform.durationMillis());
        // The margin of 2 keeps peaks centred just outside the strip, whose 2-wide stroke can
        // still reach into it.
        if (x < -2 || x > w + 2) continue;
        const double extent = geometry::peakHalfExtent(peaks[static_cast<std::size_t>(i)], h);
        // Each peak is a vertical line reaching equally far above and below the middle.
        lines.emplace_back(x, h / 2 - extent, x, h / 2 + extent);
    }
    painter->drawLines(lines.data(), static_cast<int>(lines.size()));
}

}  // namespace zentrik
