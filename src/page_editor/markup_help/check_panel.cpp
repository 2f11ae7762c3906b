/*
 * Lists problems in a table and turns a chosen row into a line and column for goTo(). Problems
 * flow one way, from setProblems() through ProblemTable into the view, while double clicks and
 * Enter meet in activate(). The panel does not apply its own height: it keeps m_height and emits
 * heightChanged() for the layout to follow. That height is read from its settings file once, at
 * construction, and written back by setPanelHeight(), which also ends each drag of the handle.
 */
#include "page_editor/markup_help/check_panel.h"

#include "editing/dialogs/twips.h"
#include "editing/disk/file_io.h"
#include "editing/disk/settings_folder.h"
#include "editing/files/settings_line.h"
#include "page_editor/messages/messages.h"
#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace page_editor {

namespace {

constexpr char kHeightFile[] = "CheckPanelHeight.ini";
// A twip is 1/1440 inch, so this is 150 pixels at 96 dpi.
constexpr int kDefaultHeightTwips = 2250;
constexpr int kMinHeight = 60; // pixels

int readHeight() {
    const std::optional<QString> line =
        editing::readSettingsLine(editing::settingsPath(QString::fromLatin1(kHeightFile)));
    const std::optional<double> twips = line ? editing::settingsNumber(*line) : std::nullopt;
    // A missing file, a line that is no number, and a value of 0 or less or from 1e6 up all fall
    // back to the default. The upper limit also keeps the conversion to int in range.
    const int value = twips && *twips > 0 && *twips < 1e6 ? int(*twips) : kDefaultHeightTwips;
    return qMax(kMinHeight, editing::twipsToPixels(value));
}

} // namespace

class ProblemTable : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    QList<CheckProblem> problems;

    int rowCount(const QModelIndex &parent) const override {
        // A valid parent is a cell, and cells have no children. Answering with the full count
        // there would make the table look like a tree.
        return parent.isValid() ? 0 : int(problems.size());
    }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const CheckProblem &p = problems[index.row()];
        switch (index.column()) {
        case 0:
            return p.line;
        case 1:
            return p.column;
        case 2:
            return translated(p.error ? kCheckError : kCheckWarning);
        default:
            return p.message;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        // The titles stand in the column order of data(), and columnCount() must equal their
        // number, as section indexes the array unchecked. A new column changes all three.
        static const char *const kTitles[] = {kLineColumn, kColumnColumn, kKindColumn,
                                              kMessageColumn};
        return translated(kTitles[section]);
    }
    void reset(const QList<CheckProblem> &rows) {
        // The list must change between these two calls: they make the view drop its old rows,
        // selection and current index.
        beginResetModel();
        problems = rows;
        endResetModel();
    }
};

CheckPanel::CheckPanel(QWidget *parent)
    : QWidget(parent), m_model(new ProblemTable(this)), m_table(new QTableView(this)),
      m_title(new QLabel(this)), m_handle(new QWidget(this)), m_height(readHeight()) {
    setObjectName(QStringLiteral("CheckPanel"));
    m_handle->setObjectName(QStringLiteral("CheckPanelHandle"));
    m_handle->setFixedHeight(5);
    m_handle->setCursor(Qt::SizeVerCursor);
    // The handle is a plain QWidget, so its mouse events are handled in eventFilter().
    m_handle->installEventFilter(this);
    m_title->setObjectName(QStringLiteral("CheckPanelTitle"));
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("CheckPanelClose"));
    close->setText(translated(kClosePanelMark));
    close->setToolTip(translated(kClosePanel));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &CheckPanel::closeRequested);

    m_table->setObjectName(QStringLiteral("CheckProblems"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    m_table->installEventFilter(this);
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { activate(index.row()); });

    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 0, 0, 0);
    top->addWidget(m_title, 1);
    top->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_handle);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    // Gives the title its count of 0 and sizes the columns before the first check. It needs the
    // model and the title label in place.
    setProblems({});
}

// The reset comes first because the widths are measured from the new rows. Only columns 0 to 2 are
// fitted; the message column stretches over what is left. Selecting the first row also makes it
// current, so Enter works at once.
void CheckPanel::setProblems(const QList<CheckProblem> &problems) {
    m_model->reset(problems);
    m_title->setText(translated(kCheckTitle).arg(problems.size()));
    m_table->resizeColumnToContents(0);
    m_table->resizeColumnToContents(1);
    m_table->resizeColumnToContents(2);
    if (!problems.isEmpty())
        m_table->selectRow(0);
}

const QList<CheckProblem> &CheckPanel::problems() const {
    return m_model->problems;
}

// Writes the file on every call, which is why a move of the handle sets m_height directly and
// comes here only on release.
void CheckPanel::setPanelHeight(int pixels) {
    m_height = qMax(kMinHeight, pixels);
    const QString path = editing::settingsPath(QString::fromLatin1(kHeightFile));
    // A size that cannot be kept is not worth a message while dragging.
    editing::writeFileBytes(path, editing::settingsLine(double(editing::pixelsToTwips(m_height))));
    emit heightChanged();
}

// The row is -1 when Enter is pressed with no current row, as in an empty table; that is ignored.
void CheckPanel::activate(int row) {
    if (row < 0 || row >= m_model->problems.size())
        return;
    const CheckProblem &p = m_model->problems[row];
    emit goTo(p.line, p.column);
}

// Catches Escape when the focus is in the panel but outside the table, such as on the close
// button, which passes the key up. The table's own Escape is taken in eventFilter().
void CheckPanel::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Sees the events of the table and the handle before they do. Returning true ends the event there,
// so Enter and Escape don't reach the table's own key handling; other keys go on as usual.
bool CheckPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            activate(m_table->currentIndex().row());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            emit closeRequested();
            return true;
        }
    }
    if (watched == m_handle) {
        // Only the mouse cases below may read this pointer, since other kinds of event pass
        // through here too.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Global coordinates, because the handle itself moves as the panel's height changes,
            // which would shift local ones in mid-drag.
            m_dragFrom = int(mouse->globalPosition().y());
            return true;
        case QEvent::MouseMove:
            if (m_dragFrom >= 0) {
                const int y = int(mouse->globalPosition().y());
                // Moving up makes the panel taller: at height 150, going from y 500 to 480 gives
                // 170. m_dragFrom then takes the new y, so each move adds only its own step.
                m_height = qMax(kMinHeight, m_height + m_dragFrom - y);
                m_dragFrom = y;
                emit heightChanged();
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (m_dragFrom >= 0) {
                m_dragFrom = -1;
                // Stores the final height once per drag and announces it again.
                setPanelHeight(m_height);
            }
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace page_editor
