/*
 * Draws a button from one frame of an image strip plus a cached caption outline, and turns a press
 * and release inside the active area into a click posted to the parent. Setters and events only
 * change fields and call invalidate, which marks the cached picture stale and schedules a repaint.
 * paintEvent asks picture(), which renders again only when the picture is stale or its size
 * differs. render draws the current frame, the hover frame over it, then the caption outline,
 * which is rebuilt only when its CaptionKey changes.
 */
#include "controls/image_button.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "controls/artwork.h"
#include "controls/caption_layout.h"
#include "controls/font_faces.h"

namespace tq370 {

namespace {

const QColor NO_HOST_BACKGROUND(240, 240, 240);

}  // namespace

ImageButton::ImageButton(QWidget* parent, int controlId, int index)
    : MessageWindow(parent, controlId), index_(index) {
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::ClickFocus);
}

void ImageButton::setButtonImage(int resourceNumber, QWidget* host) {
    setButtonImage(loadArtwork(resourceNumber), host);
}

void ImageButton::setButtonImage(const QImage& strip, QWidget* host) {
    strip_ = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Counted once, at the width the button has now: a host that scales its buttons
    // later keeps the strip's frames.
    frameCount_ =
        strip_.isNull() ? DEFAULT_FRAMES : std::max(1, strip_.width() / std::max(1, width()));
    host_ = host;
    invalidate();
}

void ImageButton::setButtonCheck(Check state) {
    // Going on while disabled would let followToggleState replace the disabled frame.
    if (!isEnabled()) return;
    toggleState_ = state;
    followToggleState();
    // Clearing the press means a release already under way posts no click.
    pressed_ = false;
    invalidate();
}

void ImageButton::setButtonTextStyle(double pixelSize, const QString& faceName, QColor colourOff,
                                     QColor colourOn, unsigned alignFlags, int style) {
    captionSize_ = pixelSize;
    faceName_ = faceName;
    colourOff_ = colourOff;
    colourOn_ = colourOn;
    alignFlags_ = alignFlags;
    fontStyle_ = style;
    invalidate();
}

void ImageButton::setCaption(const QString& caption) {
    caption_ = caption;
    invalidate();
}

void ImageButton::setTextRect(const QRect& imageRect) {
    textRect_ = imageRect;
    invalidate();
}

QRectF ImageButton::scaledTextRect() const {
    // With no image or a zero-height image there is nothing to scale by, so the whole widget is
    // used.
    if (strip_.isNull() || strip_.height() == 0) return QRectF(rect());
    const double frameWidth = static_cast<double>(strip_.width()) / frameCount();
    const double xScale = width() / frameWidth;
    const double yScale = static_cast<double>(height()) / strip_.height();
    // For example, a 400 × 50 strip of 4 frames has frames 100 wide. On a 200 × 25 button the
    // scales are 2 and 0.5, so a text rectangle of (10, 10, 80, 20) becomes (20, 5, 160, 10).
    const QRectF image =
        textRect_.isEmpty() ? QRectF(0, 0, frameWidth, strip_.height()) : QRectF(textRect_);
    return QRectF(image.left() * xScale, image.top() * yScale, image.width() * xScale,
                  image.height() * yScale);
}

QRect ImageButton::activeArea() const {
    // The intersection keeps even an oversized text rectangle one pixel away from every edge.
    return scaledTextRect().toRect().intersected(rect().adjusted(1, 1, -1, -1));
}

const QImage& ImageButton::picture() {
    // The size is compared as well, so the picture always matches the widget.
    if (!pictureValid_ || picture_.size() != size()) render();
    return picture_;
}

void ImageButton::render() {
    pictureValid_ = true;
    // The size is at least 1 × 1, so a widget of zero size still gets a paintable image.
    picture_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture_.fill(host_ ? QColor(Qt::transparent) : NO_HOST_BACKGROUND);

    QPainter painter(&picture_);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!strip_.isNull()) {
        // A frame the strip lacks, such as DISABLED_FRAME 3 on a two-frame strip, falls back to
        // frame 0.
        if (frame_ >= frameCount()) frame_ = 0;
        const double frameWidth = static_cast<double>(strip_.width()) / frameCount();
        const auto frameSource = [&](int frame) {
            return QRectF(frame * frameWidth, 0, frameWidth, strip_.height());
        };
        painter.drawImage(QRectF(rect()), strip_, frameSource(frame_));
        // The hover frame is an overlay on the current frame, shown only while enabled and only if
        // the strip has a frame 2.
        if (hovering_ && isEnabled() && HOVER_FRAME < frameCount()) {
            painter.drawImage(QRectF(rect()), strip_, frameSource(HOVER_FRAME));
        }
    }

    if (!caption_.isEmpty()) {
        const QRectF box = scaledTextRect().adjusted(0, 0, -1, -1);
        const CaptionKey key{caption_, faceName_, captionSize_, fontStyle_, box, alignFlags_};
        // A toggle or hover change leaves the key equal, so the outline is reused and only the
        // fill colour changes.
        if (!(key == captionKey_)) {
            const QFont font = faceFont(faceName_, captionSize_, fontStyle_);
            captionOutline_ = captionPath(layoutCaption(caption_, font, box, alignFlags_), font);
            captionKey_ = key;
        }
        // Push buttons and toggles that are off both use colourOff_.
        painter.fillPath(captionOutline_, toggleState_ == TOGGLE_ON ? colourOn_ : colourOff_);
    }
}

void ImageButton::invalidate() {
    pictureValid_ = false;
    update();
}

int ImageButton::frameCount() const {
    return frameCount_;
}

void ImageButton::followToggleState() {
    frame_ = toggleState_ == TOGGLE_ON ? 1 : 0;
}

void ImageButton::updateHover(const QPoint& pos) {
    const bool inside = activeArea().contains(pos);
    // An unchanged state returns early, so moving within the area does not repaint on every move.
    if (inside == hovering_) return;
    hovering_ = inside;
    setCursor(inside ? Qt::PointingHandCursor : Qt::ArrowCursor);
    invalidate();
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture());
}

void ImageButton::resizeEvent(QResizeEvent*) {
    invalidate();
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (pressed_ && !activeArea().contains(pos)) {
        // Leaving the active area ends the press: the release will not click.
        pressed_ = false;
        hovering_ = false;
        setCursor(Qt::ArrowCursor);
        invalidate();
        return;
    }
    // While pressed, the hover and cursor stay as they were until release or until the pointer
    // leaves the area.
    if (!pressed_) updateHover(pos);
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    // Other buttons and presses on a button that is not clickable start nothing. A press outside
    // the active area does not start a press either.
    if (event->button() != Qt::LeftButton || !clickable_) return;
    if (!activeArea().contains(event->position().toPoint())) return;
    pressed_ = true;
    setCursor(Qt::PointingHandCursor);
    invalidate();
}

void ImageButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click starts a press like the first, so its release clicks
    // again.
    mousePressEvent(event);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_ || !clickable_) return;
    // The toggle flips before the post, so a receiver reading buttonCheck() sees the new state.
    if (toggleState_ != PUSH) {
        toggleState_ = toggleState_ == TOGGLE_ON ? TOGGLE_OFF : TOGGLE_ON;
        followToggleState();
    }
    hovering_ = false;
    pressed_ = false;
    postToParent(index_, index_);
    // Hover is recomputed from where the button was released, so the overlay and cursor match the
    // pointer's place.
    updateHover(event->position().toPoint());
    invalidate();
}

void ImageButton::leaveEvent(QEvent*) {
    // During a press, leaving keeps the state until release.
    if (!hovering_ || pressed_) return;
    hovering_ = false;
    setCursor(Qt::ArrowCursor);
    invalidate();
}

void ImageButton::focusOutEvent(QFocusEvent*) {
    hovering_ = false;
    invalidate();
}

void ImageButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // The toggle state survives a disable, so enabling shows what was shown before.
        hovering_ = false;
        pressed_ = false;
        if (isEnabled()) {
            followToggleState();
        } else {
            // render shows frame 0 instead when the strip has no frame 3.
            frame_ = DISABLED_FRAME;
        }
        invalidate();
    }
    MessageWindow::changeEvent(event);
}

}  // namespace tq370
