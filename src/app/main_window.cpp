/*
 * Implements the program's main window: it builds its controls on the design canvas, lays them out
 * scaled to the client size, and dispatches the messages that tie the link, the tuning workflow
 * and the controls together. Register reports come from the link's host into showChangedRegisters,
 * which drains them in batches and sends each register through showRegister to a strip, the master
 * volume or the EQ panel. User edits go the other way: setParam, linkPairs and the master volume
 * handlers write registers through the workflow and post register notifications so the controls
 * refresh. Much of the work is posted to the window rather than called, so it runs after whatever
 * is already queued. The close button and the window's close event both go through confirmClose,
 * whose shutDown stops the update check and the link before the event loop exits.
 */
#include "app/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QWindow>

#include "app/main_window_background.h"
#include "app/program_link.h"
#include "app/thread_cpu_time.h"
#include "app/wifi_processor_list.h"
#include "app/window_messages.h"
#include "controls/artwork.h"
#include "controls/caption_layout.h"
#include "controls/font_faces.h"
#include "params/display_route.h"
#include "params/master_volume.h"
#include "params/param_encoding.h"
#include "params/param_item.h"
#include "params/write_path.h"
#include "platform/program_version.h"
#include "storage/config_file.h"
#include "text/format_text.h"
#include "text/program_texts.h"
#include "text/string_table.h"
#include "text/text_ids.h"

namespace tq370 {
namespace {

// Caption colours of the window buttons, off and on, given to setButtonTextStyle in layOut.
const QColor CAPTION_OFF(0xd8, 0xdc, 0xe2);
const QColor CAPTION_ON(0xff, 0xff, 0xff);
const QColor TITLE_COLOUR(0xe6, 0xe8, 0xeb);
const QColor NOTICE_COLOUR(0xff, 0x8a, 0x1c);
// Alignment of the title label: one line, centred vertically.
constexpr unsigned LEFT_CENTRED = ALIGN_SINGLE_LINE | ALIGN_VCENTER;
// Resource numbers for loadArtwork (the window icon) and setSliderStyle (the master slider's style
// and image).
constexpr int ICON_RESOURCE = 128;
constexpr int MASTER_SLIDER_STYLE = 15;
constexpr int MASTER_SLIDER_IMAGE = 135;
// The link button's caption sits right of its lamp (image pixels of one frame).
const QRect LINK_CAPTION_RECT(14, 0, 68, 18);
// Registers shown per batch of the link's reports, so that a read-back never holds the
// user-interface thread long.
constexpr int SHOW_BATCH = 400;

// Captions the link button can carry for the link's state; relabel finds the current caption among
// these to caption it again in the new language.
const int LINK_STATE_ENTRIES[] = {TXT_LINK_CONNECTED, TXT_LINK_SEARCHING, TXT_LINK_SUSPENDED};

// A text-table entry, stored as UTF-8, as a QString.
QString entryText(int entry) {
    return QString::fromUtf8(text(entry));
}

}  // namespace

// The background attribute is off because paintEvent draws the whole background image itself.
// engineCaption_ is set before the title and the controls use it, and createControls must run
// before layOut, which dereferences every control pointer it makes.
MainWindow::MainWindow(ProgramLink& link) : MessageWindow(nullptr), link_(link) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setWindowIcon(QIcon(QPixmap::fromImage(loadArtwork(ICON_RESOURCE))));
    engineCaption_ = QString::fromUtf8(CAPTION_PROGRAM);
    setWindowTitle(windowTitleText());
    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
    createControls();
    layOut();
}

MainWindow::~MainWindow() {
    // The link's threads call this window's host: they end first.
    updateCheck_.stop();
    link_.stop();
}

// Makes every control once; their geometry and fonts are left to layOut.
void MainWindow::createControls() {
    for (int n = 0; n < WINDOW_BUTTON_COUNT; ++n) {
        const DesignRect& r = WINDOW_BUTTON_RECTS[static_cast<std::size_t>(n)];
        auto* button = new ImageButton(this, ID_WINDOW_BUTTON_FIRST + n, n);
        button->resize(r.right - r.left, r.bottom - r.top);  // design size: frames counted right
        button->setButtonImage(WINDOW_BUTTON_IMAGES[static_cast<std::size_t>(n)], this);
        windowButtons_[static_cast<std::size_t>(n)] = button;
    }
    // The link button takes its caption area and its lamp image from statusState_, which starts as
    // searching.
    windowButton(BUTTON_LINK).setTextRect(LINK_CAPTION_RECT);
    windowButton(BUTTON_LINK).setButtonCheck(statusState_);

    title_ = new StyledLabel(this, ID_TITLE_LABEL);
    title_->setHost(this);
    title_->setLabelText(engineCaption_);
    notice_ = new StyledLabel(this);
    notice_->setHost(this);
    masterLabel_ = new StyledLabel(this, ID_MASTER_LABEL);
    masterLabel_->setHost(this);

    masterBox_ = new ValueBox(this, ID_MASTER_BOX);
    masterBox_->setFormat({ValueKind::Volume, VOLUME_MIN_DB, VOLUME_MAX_DB, 1, "%0.0fdB"});
    masterSlider_ = new ImageSlider(this, ID_MASTER_SLIDER);
    masterSlider_->setSliderStyle(MASTER_SLIDER_STYLE, this, MASTER_SLIDER_IMAGE);
    masterSlider_->setVertical(false);
    masterSlider_->setRange(VOLUME_MIN_DB, VOLUME_MAX_DB);
    masterSlider_->setValueScale(1);
    // Shows the master volume from the registers at once, so the slider and box must both exist
    // before this call.
    showRegister(REG_MASTER_VOLUME);

    // The EQ panel shares links_ with setParam and linkPairs; each strip shares positions_, which
    // linkPairs reads.
    eqPanel_ = new EqPanel(this, link_.context().registers, links_, boxes_);
    for (int slot = 0; slot < CHANNEL_COUNT; ++slot) {
        strips_[static_cast<std::size_t>(slot)] = new ChannelStrip(this, slot, positions_);
    }
}

// The problem text is shown only when the start fails and gives a reason. The update check starts
// even when the link does not, and the start state is posted, so it shows only after start returns
// to the event loop.
bool MainWindow::start() {
    std::string problem;
    const bool started = link_.start(host_, problem);
    if (!started && !problem.empty()) boxes_.ask(QString::fromStdString(problem));
    updateCheck_.start(link_.folders());
    move(0, 0);
    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
    showStartState();
    return started;
}

// Posted in this order: labels in the current language, channel 0 selected (selectChannel reads
// lParam), then one register notification per slot, so slot 3 shows REG_SPEAKER_POSITION + 3.
void MainWindow::showStartState() {
    post(this, WM_LANGUAGE_CHANGED, 0, 0);
    post(this, WM_SELECT_CHANNEL, 0, 0);
    for (int slot = 0; slot < CHANNEL_COUNT; ++slot) {
        post(this, WM_LINK_NOTIFY, LINK_NOTIFY_REGISTER, REG_SPEAKER_POSITION + slot);
    }
}

// Called from the constructor and on every resize. The background image is rebuilt only when its
// size differs from the client's, so moves and repeated layouts reuse it.
void MainWindow::layOut() {
    scale_ = Scale::forClient(size());
    if (background_.size() != size()) background_ = mainWindowBackground(size());

    for (int n = 0; n < WINDOW_BUTTON_COUNT; ++n) {
        ImageButton& button = windowButton(n);
        button.setGeometry(
            scaledKeepingHeight(WINDOW_BUTTON_RECTS[static_cast<std::size_t>(n)], scale_));
        // Buttons before BUTTON_SYSTEM use the window-button font and the rest the dialog-button
        // font, both multiplied by the scale's s.
        const double font = n < BUTTON_SYSTEM ? FONT_WINDOW_BUTTONS : FONT_DIALOG_BUTTONS;
        button.setButtonTextStyle(font * scale_.s, UI_FACE, CAPTION_OFF, CAPTION_ON,
                                  ALIGN_CENTRED_LINE);
    }
    title_->setGeometry(scaledStretched(TITLE_LABEL_RECT, scale_));
    title_->setLabelStyle(FONT_TITLE * scale_.s, LEFT_CENTRED, TITLE_COLOUR, UI_FACE);
    notice_->setGeometry(scaledStretched(NOTICE_RECT, scale_));
    notice_->setLabelStyle(FONT_TITLE * scale_.s, ALIGN_CENTRED_LINE, NOTICE_COLOUR, UI_FACE);
    masterLabel_->setGeometry(scaledStretched(MASTER_LABEL_RECT, scale_));
    masterLabel_->setLabelStyle(FONT_MASTER_LABEL * scale_.s, ALIGN_CENTRED_LINE, TITLE_COLOUR,
                                UI_FACE);
    masterBox_->setGeometry(scaledAt(MASTER_BOX_LEFT, MASTER_BOX_TOP, MASTER_BOX_SIZE, scale_));
    masterBox_->setBoxFont(scaled(FONT_MASTER_BOX * scale_.s), Qt::white, UI_FACE);
    masterSlider_->setGeometry(
        scaledAt(MASTER_SLIDER_LEFT, MASTER_SLIDER_TOP, MASTER_SLIDER_SIZE, scale_));
    // Each strip is placed, then lays out its own controls with the same scale.
    for (int k = 0; k < CHANNEL_COUNT; ++k) {
        ChannelStrip& s = strip(k);
        s.setGeometry(scaledStretched(channelStripRect(k), scale_));
        s.layoutStrip(scale_);
    }
    eqPanel_->setGeometry(scaledStretched(EQ_PANEL_RECT, scale_));
    eqPanel_->layoutPanel(scale_);
    update();
}

// wParam and lParam are narrowed to int. Control identifiers, such as the master slider's and
// box's, arrive as the message number itself. WM_SET_PARAM and WM_LINK_PAIRS answer 1 and every
// other case answers 0.
LResult MainWindow::handleMessage(unsigned message, WParam wParam, LParam lParam) {
    const int w = static_cast<int>(wParam);
    const int l = static_cast<int>(lParam);
    switch (message) {
        case WM_LINK_NOTIFY:
            // For WM_LINK_NOTIFY, w says what happened; l carries the register or the status.
            if (w == LINK_NOTIFY_REGISTER) showRegister(l);
            if (w == LINK_NOTIFY_STATUS) showLinkStatus(l);
            if (w == LINK_NOTIFY_WIFI_CHOICE) chooseWifiProcessor();
            return 0;
        case WM_SHOW_CHANGED_REGISTERS:
            showChangedRegisters();
            return 0;
        case WM_JOB_FINISHED:
            workflow_.jobFinished(w, l != 0);
            return 0;
        case WM_SET_PARAM:
            setParam(w, l);
            return 1;
        case WM_SELECT_CHANNEL:
            selectChannel(l);
            return 0;
        case WM_LINK_PAIRS:
            linkPairs(w, l);
            return 1;
        case WM_LANGUAGE_CHANGED:
            relabel();
            return 0;
        case ID_MASTER_SLIDER:
            masterSliderMoved(l);
            return 0;
        case ID_MASTER_BOX:
            masterBoxChanged();
            return 0;
        default:
            break;
    }
    // Any window button's identifier lands here; the button index to act on is taken from lParam,
    // not from the identifier's offset.
    if (message >= ID_WINDOW_BUTTON_FIRST &&
        message < ID_WINDOW_BUTTON_FIRST + WINDOW_BUTTON_COUNT) {
        onWindowButton(l);
    }
    return 0;
}

// routeRegister decides which control shows the register; the value is read from the link's
// register table, not passed in. A register routed to None is read and ignored.
void MainWindow::showRegister(int reg) {
    const DisplayRoute route = routeRegister(reg);
    const int value = link_.context().registers.getRegister(reg);
    switch (route.target) {
        case DisplayRoute::Target::Strip:
            strip(route.slot).showItem(route.item, value);
            break;
        case DisplayRoute::Target::MasterVolume: {
            // The master volume register is stored encoded; the slider and the box both show the
            // decoded level in dB.
            const int level = decodeVolumeLevel(value);
            masterSlider_->setSliderValue(level);
            masterBox_->setRealValue(level);
            break;
        }
        case DisplayRoute::Target::EqPanel:
            eqPanel_->showItem(route.item, value, route.slot);
            break;
        case DisplayRoute::Target::None:
            break;
    }
}

// Shows at most SHOW_BATCH changed registers per call; when more are waiting it posts itself again
// instead of looping, so each batch ends and queued input and painting run before the next one.
void MainWindow::showChangedRegisters() {
    const auto started = std::chrono::steady_clock::now();
    // The thread's processor time is taken only while no register has been shown yet; a batch that
    // shows nothing leaves registersShown at 0, so the next call takes it again.
    if (showTimings_.registersShown == 0) showTimings_.threadCpuAtFirstReportMs = threadCpuTimeMs();
    int shown = 0;
    const bool more = host_.changedRegisters().drain(
        [&](int reg) {
            // The workflow hears of each reported register before the controls show it.
            workflow_.deviceReported(reg);
            showRegister(reg);
            ++shown;
        },
        SHOW_BATCH);
    const auto spent = std::chrono::steady_clock::now() - started;
    showTimings_.registersShown += shown;
    showTimings_.total += spent;
    // Keeps the slowest single batch, for comparison with total.
    showTimings_.longestBatch = std::max(
        showTimings_.longestBatch, std::chrono::duration_cast<std::chrono::nanoseconds>(spent));
    // The rest waits behind whatever else is queued, input and painting included.
    if (more) post(this, WM_SHOW_CHANGED_REGISTERS, 0, 0);
}

// Only Connected turns the lamp on with the connected caption; every other status shows searching.
// The state is kept in statusState_ because togglePause restores the lamp from it.
void MainWindow::showLinkStatus(int status) {
    const bool connected = status == static_cast<int>(LinkStatus::Connected);
    statusState_ = connected ? ImageButton::TOGGLE_ON : ImageButton::TOGGLE_OFF;
    ImageButton& button = windowButton(BUTTON_LINK);
    button.setButtonCheck(statusState_);
    button.setCaption(entryText(connected ? TXT_LINK_CONNECTED : TXT_LINK_SEARCHING));
    refreshCaption();
}

void MainWindow::showReadBack(const ReadBackReport& report) {
    ImageButton& button = windowButton(BUTTON_LINK);
    // Whether the button now shows the incomplete caption, checked before either branch changes
    // it.
    const bool showsIncomplete = TEXT_LINK_INCOMPLETE.matches(button.caption().toStdString());
    if (report.complete()) {
        // A complete read-back replaces only the incomplete caption; a suspended or searching
        // caption stays.
        if (showsIncomplete) button.setCaption(entryText(TXT_LINK_CONNECTED));
        return;
    }
    // A failed or locked read-back: the engine has told the user already.
    if (report.outcome != ReadBackOutcome::Incomplete) return;
    button.setCaption(QString::fromUtf8(TEXT_LINK_INCOMPLETE.inCurrentLanguage()));
    // The message gives the number of missing registers and the first of them, formatted into the
    // text of the current language.
    boxes_.ask(QString::fromStdString(formatText(TEXT_READ_BACK_INCOMPLETE.inCurrentLanguage(),
                                                 report.missing.size(),
                                                 firstMissingRegisters(report.missing).c_str())));
}

// With no discovered processors nothing happens. When boxes answer at once, the first address is
// taken without a dialog; otherwise the user's choice is used, and 0 as the chosen address leaves
// the link untouched.
void MainWindow::chooseWifiProcessor() {
    const std::vector<std::uint32_t> addresses = link_.discoveredProcessors();
    if (addresses.empty()) return;
    std::uint32_t chosen = addresses.front();
    if (!boxes_.answersAtOnce()) {
        WifiProcessorList dialog(this, addresses);
        dialog.exec();
        chosen = dialog.chosenAddress();
    }
    if (chosen != 0) link_.chooseProcessor(chosen);
}

// The sender's own control encodes the item's value; a sender that is neither a slot nor
// CHANNEL_SENDER_BASE plus a slot is ignored. writeParam writes through the workflow's user
// registers, and every register it lists as a copy is posted so the controls showing it refresh.
void MainWindow::setParam(int sender, int item) {
    // Strips send their slot, the EQ panel 100 + the slot it shows.
    int value = 0;
    if (isSlot(sender)) {
        value = strip(sender).encodeItem(item);
    } else if (isSlot(sender - CHANNEL_SENDER_BASE)) {
        value = eqPanel_->encodeItem(item);
    } else {
        return;
    }
    const ParamWriteResult written =
        writeParam(workflow_.userRegisters(), links_, sender, item, value);
    for (int reg : written.copies) post(this, WM_LINK_NOTIFY, LINK_NOTIFY_REGISTER, reg);
}

// Slots outside the valid range are ignored. Every strip is marked as selectedSlots reports for
// the joint group of the chosen slot, then the EQ panel loads that slot.
void MainWindow::selectChannel(int slot) {
    if (!isSlot(slot)) return;
    currentSlot_ = slot;
    const auto selected = selectedSlots(links_.jointGroup, slot);
    for (int k = 0; k < CHANNEL_COUNT; ++k)
        strip(k).setSelected(selected[static_cast<std::size_t>(k)]);
    eqPanel_->loadChannel(slot);
}

// on is 1 to link and 0 to unlink; any other value does nothing, as does linking with a source
// other than Left or Right. While pairs are linked the strips' position controls are disabled;
// unlinking enables them again.
void MainWindow::linkPairs(int on, int source) {
    if (on == 1) {
        if (source != static_cast<int>(PairSource::Left) &&
            source != static_cast<int>(PairSource::Right)) {
            return;
        }
        for (int k = 0; k < CHANNEL_COUNT; ++k) strip(k).setPositionEnabled(false);
        const std::vector<int> written = tq370::linkPairs(
            workflow_.userRegisters(), links_, positions_, static_cast<PairSource>(source));
        for (int reg : written) post(this, WM_LINK_NOTIFY, LINK_NOTIFY_REGISTER, reg);
        // Selection is posted again with the current slot so the selection marks follow the new
        // links after the written registers are shown.
        post(this, WM_SELECT_CHANNEL, 0, currentSlot_);
    } else if (on == 0) {
        unlinkPairs(links_);
        post(this, WM_SELECT_CHANNEL, 0, currentSlot_);
        for (int k = 0; k < CHANNEL_COUNT; ++k) strip(k).setPositionEnabled(true);
    }
}

// Runs on WM_LANGUAGE_CHANGED. The link caption is matched against the state entries, with
// searching as the default, and written again in the current language; the incomplete caption is a
// separate text and is checked after that.
void MainWindow::relabel() {
    ImageButton& link = windowButton(BUTTON_LINK);
    const auto state =
        findStateEntry(link.caption().toStdString(), LINK_STATE_ENTRIES, TXT_LINK_SEARCHING);
    if (state) link.setCaption(entryText(*state));
    if (TEXT_LINK_INCOMPLETE.matches(link.caption().toStdString()))
        link.setCaption(QString::fromUtf8(TEXT_LINK_INCOMPLETE.inCurrentLanguage()));
    masterLabel_->setLabelText(entryText(TXT_MASTER_VOLUME));
    windowButton(BUTTON_SYSTEM).setCaption(entryText(TXT_SYSTEM_SETTINGS));
    windowButton(BUTTON_MIX).setCaption(entryText(TXT_MIX_SETTINGS));
    setWindowTitle(windowTitleText());
    refreshCaption();
    for (ChannelStrip* s : strips_) s->relabel();
    workflow_.relabel();
    eqPanel_->relabel();
}

void MainWindow::setCaption(const QString& caption) {
    engineCaption_ = caption;
    refreshCaption();
}

// The notice joins the demonstration notice and the workflow's state text with three spaces; with
// neither, the label is emptied.
void MainWindow::refreshCaption() {
    title_->setLabelText(captionText());
    setWindowTitle(windowTitleText());
    // The title row's middle says what this run works on beyond the link: the built-in
    // processor, the file open, A or B.
    QStringList notice;
    if (link_.demo()) notice << QString::fromUtf8(TEXT_DEMO_NOTICE.inCurrentLanguage());
    if (!workflow_.stateText().isEmpty()) notice << workflow_.stateText();
    notice_->setLabelText(notice.join(QStringLiteral("   ")));
}

QString MainWindow::captionText() const {
    // An offline file is edited on the built-in processor: its link is no news.
    return link_.offline() ? QString::fromUtf8(CAPTION_PROGRAM) : engineCaption_;
}

// For example the caption, then " - " and the workflow's state text when there is one, then the
// demonstration suffix.
QString MainWindow::windowTitleText() const {
    QString title = captionText();
    if (!workflow_.stateText().isEmpty()) title += QStringLiteral(" - ") + workflow_.stateText();
    if (link_.demo()) title += QString::fromUtf8(TEXT_DEMO_SUFFIX.inCurrentLanguage());
    return title;
}

// n is the button index; an unknown index does nothing.
void MainWindow::onWindowButton(int n) {
    switch (n) {
        case BUTTON_MINIMISE:
            showMinimized();
            break;
        case BUTTON_MAXIMISE:
            // Maximise toggles between maximised and normal.
            if (isMaximized()) {
                showNormal();
            } else {
                showMaximized();
            }
            break;
        case BUTTON_CLOSE:
            confirmClose();
            break;
        case BUTTON_LINK:
            togglePause();
            break;
        case BUTTON_SYSTEM:
            openSystemDialog();
            break;
        case BUTTON_MIX:
            openRoutingDialog();
            break;
        default:
            break;
    }
}

void MainWindow::togglePause() {
    ImageButton& button = windowButton(BUTTON_LINK);
    // The button shows the link's state, not its own clicks.
    button.setButtonCheck(statusState_);
    // Pausing sets the suspended caption at once; resuming leaves the caption until the next
    // status report changes it.
    if (!link_.paused()) {
        link_.setPaused(true);
        button.setCaption(entryText(TXT_LINK_SUSPENDED));
    } else {
        // Resuming takes the link down: the engine connects and reads everything again.
        link_.setPaused(false);
    }
}

// The slider moves the box, the box moves the slider, and both write the same level in dB through
// the workflow's user registers.
void MainWindow::masterSliderMoved(int levelDb) {
    masterBox_->setRealValue(levelDb);
    writeMasterVolume(workflow_.userRegisters(), levelDb);
}

void MainWindow::masterBoxChanged() {
    const double levelDb = masterBox_->getRealValue();
    masterSlider_->setSliderValue(levelDb);
    writeMasterVolume(workflow_.userRegisters(), levelDb);
}

// closing_ makes a second request after shutDown has begun return at once. With unsaved changes
// the workflow decides; otherwise a Yes/No box asks, and boxes that answer at once always let the
// program close.
void MainWindow::confirmClose() {
    if (closing_) return;
    // Unsaved changes to an offline file are the question; otherwise the usual one.
    if (workflow_.hasUnsavedChanges()) {
        if (!workflow_.mayClose()) return;
    } else if (!boxes_.ask(entryText(TXT_CONFIRM_EXIT), entryText(TXT_TIP), BoxButtons::YesNo)) {
        return;
    }
    shutDown();
}

// closing_ is set first so that close events while shutting down do not ask again; the update
// check and the link stop before the event loop is told to exit.
void MainWindow::shutDown(int exitCode) {
    closing_ = true;
    hide();
    updateCheck_.stop();
    link_.stop();
    QCoreApplication::exit(exitCode);
}

// The version's high 16 bits come before the dot and its low 16 after, so 0x00010002 reads "1.2".
void MainWindow::showAbout() {
    const std::uint32_t version = programVersion();
    const QString body = QStringLiteral("TQ370 %1.%2\n%3\n\n%4")
                             .arg(version >> 16)
                             .arg(version & 0xFFFF)
                             .arg(QString::fromUtf8(TEXT_ABOUT_BODY.inCurrentLanguage()))
                             .arg(TuningWorkflow::keySummary());
    boxes_.ask(body, QString::fromUtf8(TEXT_ABOUT_CAPTION.inCurrentLanguage()));
}

// The language is switched for the running program first; the relabel is posted, and it reads the
// current language rather than the parameters.
void MainWindow::switchLanguage(Language language) {
    setCurrentLanguage(language);
    // Kept for the next start, as the mode page keeps it; a failed write changes this run only.
    ConfigFile(link_.folders(), DataFolders::runningProgramName())
        .writeIniInt(CONFIG_FILE_LANGUAGE, KEY_LANGUAGE, static_cast<int>(language));
    post(this, WM_LANGUAGE_CHANGED, static_cast<WParam>(language), static_cast<LParam>(language));
}

// True above the title row's design height multiplied by the vertical scale.
bool MainWindow::inTitleRow(QPoint point) const {
    return point.y() < TITLE_ROW_HEIGHT * scale_.sy;
}

// Only repaint requests made after the first register was shown are timed; every other event goes
// straight to the base class.
bool MainWindow::event(QEvent* event) {
    if (event->type() != QEvent::UpdateRequest || showTimings_.registersShown == 0) {
        return MessageWindow::event(event);
    }
    // A repaint of the whole window while the link's reports are shown: how long the
    // user waits for the window to answer.
    const auto started = std::chrono::steady_clock::now();
    const bool handled = MessageWindow::event(event);
    showTimings_.longestRepaint =
        std::max(showTimings_.longestRepaint, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                  std::chrono::steady_clock::now() - started));
    return handled;
}

// The first paint time is taken once, while it still holds the default value; the window paints
// only its background, and its controls paint themselves.
void MainWindow::paintEvent(QPaintEvent*) {
    if (firstPaint_ == std::chrono::steady_clock::time_point{}) {
        firstPaint_ = std::chrono::steady_clock::now();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
}

// Every resize lays out every control again and rebuilds the background if its size changed.
void MainWindow::resizeEvent(QResizeEvent*) {
    layOut();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Every way of closing asks first; the answer ends the program itself.
    event->ignore();
    confirmClose();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter confirms nothing here: it must not close or change anything.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    MessageWindow::keyPressEvent(event);
}

// Only a left press in the title row of a window that is not maximised starts a move. The
// platform's own system move is tried first; when it cannot start, the window remembers where it
// was gripped and moves itself.
void MainWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !inTitleRow(point) || isMaximized()) return;
    setCursor(Qt::PointingHandCursor);
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    movingByHand_ = true;
    moveGrip_ = point;
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    // Keeps the gripped point under the cursor: the global position minus the grip offset.
    if (movingByHand_) move(event->globalPosition().toPoint() - moveGrip_);
}

// Ends a move by hand and restores the cursor set at the press.
void MainWindow::mouseReleaseEvent(QMouseEvent*) {
    movingByHand_ = false;
    unsetCursor();
}

// Only in the title row: the workflow's entries, an about entry, and a language submenu with the
// current language checked. exec blocks until the menu closes, and the chosen entry's lambda calls
// back into this window.
void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!inTitleRow(event->pos())) return;
    QMenu menu(this);
    workflow_.addMenuEntries(menu);
    connect(menu.addAction(QString::fromUtf8(TEXT_ABOUT_ENTRY.inCurrentLanguage())),
            &QAction::triggered, this, [this] { showAbout(); });
    QMenu* languages = menu.addMenu(entryText(TXT_LANGUAGE));
    for (int index = 0; index < LANGUAGE_COUNT; ++index) {
        const Language language = *languageFromIndex(index);
        QAction* action = languages->addAction(QString::fromUtf8(
            LANGUAGE_NAMES[static_cast<std::size_t>(index)].data(),
            static_cast<qsizetype>(LANGUAGE_NAMES[static_cast<std::size_t>(index)].size())));
        action->setCheckable(true);
        action->setChecked(language == currentLanguage());
        connect(action, &QAction::triggered, this, [this, language] { switchLanguage(language); });
    }
    menu.exec(event->globalPos());
}

}  // namespace tq370
