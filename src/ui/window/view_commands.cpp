#include "ui/window/view_commands.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>

#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/pauses/pause_chart.h"
#include "ui/pauses/pause_column.h"
#include "ui/pauses/pause_panel.h"
#include "ui/session/session.h"
#include "ui/view_settings.h"
#include "ui/window/commands.h"
#include "ui/window/notice_bar.h"

namespace quilmere::ui {

namespace {

// Keeps the dock's width in the preferences whenever the user resizes it.
class DockWidthKeeper : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            const auto* dock = static_cast<QWidget*>(watched);
            if (dock->isVisible()) {
                view_settings()->setValue(QLatin1String(PAUSE_CHART_WIDTH_KEY), dock->width());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

ViewCommands::ViewCommands(Session& session, EditorPane& input, EditorPane& output,
                           QDockWidget& dock, PausePanel& panel, NoticeBar& notices,
                           const Commands& commands)
    : session_(session),
      input_(input),
      output_(output),
      dock_(dock),
      panel_(panel),
      notices_(notices),
      commands_(commands) {
    PauseChart* chart = panel.chart();
    // The column's bold figures, the chart's line and counts follow the parameters as they are
    // typed; the chart reads the input again when it or its form changes.
    const auto follow_parameters = [this, chart] {
        const FormatParameters& parameters = session_.parameters();
        for (EditorPane* pane : {&input_, &output_}) {
            PauseColumn* column = PauseColumn::of(*pane->editor());
            column->set_threshold(parameters.threshold());
            column->set_at_lines_apart(parameters.at_lines_apart());
        }
        chart->set_threshold(parameters.threshold());
        chart->set_line_count(parameters.line_count());
        chart->set_balance_pages(parameters.balance_pages());
        if (parameters.tag_form() == text::TagForm::lrc) {
            notices_.withdraw(QStringLiteral("lrc"));
        }
        if (dock_.isVisible() && session_.input_pauses() != chart->reading()) {
            show_input_pauses();
        }
    };
    QObject::connect(&session, &Session::parameters_changed, &lifetime_, follow_parameters);
    QObject::connect(&session, &Session::input_changed, &lifetime_, [this] {
        if (dock_.isVisible()) {
            show_input_pauses();
        }
    });
    QObject::connect(chart, &PauseChart::threshold_dragged, &session.parameters(),
                     &FormatParameters::set_threshold);
    QObject::connect(chart, &PauseChart::read_as_lrc_requested, commands.read_lrc_tags,
                     &QAction::trigger);
    QObject::connect(&panel, &PausePanel::suggestion_requested, &lifetime_,
                     [this] { suggest_threshold(); });
    // Closed by its own button: the menu item follows, and the choice is kept.
    QObject::connect(&dock, &QDockWidget::visibilityChanged, &lifetime_, [this](bool visible) {
        if (!visible && !dock_.isVisible() && commands_.show_pause_chart->isChecked() &&
            dock_.parentWidget()->isVisible()) {
            commands_.show_pause_chart->setChecked(false);
            view_settings()->setValue(QLatin1String(PAUSE_CHART_KEY), false);
        }
    });
    dock.installEventFilter(new DockWidthKeeper(&dock));
    show_input_pauses();
    follow_parameters();
    restore();
}

void ViewCommands::restore() {
    const auto settings = view_settings();
    const bool column = settings->value(QLatin1String(PAUSE_COLUMN_KEY), false).toBool();
    commands_.show_pause_column->setChecked(column);
    for (EditorPane* pane : {&input_, &output_}) {
        pane->editor()->set_side_column_shown(column);
    }
    const bool chart = settings->value(QLatin1String(PAUSE_CHART_KEY), false).toBool();
    commands_.show_pause_chart->setChecked(chart);
    dock_.setVisible(chart);
    const int width = settings->value(QLatin1String(PAUSE_CHART_WIDTH_KEY), 0).toInt();
    if (width > 0) {
        if (auto* window = qobject_cast<QMainWindow*>(dock_.parentWidget())) {
            window->resizeDocks({&dock_}, {width}, Qt::Horizontal);
        }
    }
}

void ViewCommands::show_input_pauses() {
    panel_.chart()->set_reading(session_.input_pauses());
}

void ViewCommands::show_pause_column() {
    const bool shown = commands_.show_pause_column->isChecked();
    for (EditorPane* pane : {&input_, &output_}) {
        pane->editor()->set_side_column_shown(shown);
    }
    view_settings()->setValue(QLatin1String(PAUSE_COLUMN_KEY), shown);
}

void ViewCommands::show_pause_chart() {
    const bool shown = commands_.show_pause_chart->isChecked();
    dock_.setVisible(shown);
    if (shown) {
        show_input_pauses();
    }
    view_settings()->setValue(QLatin1String(PAUSE_CHART_KEY), shown);
}

void ViewCommands::suggest_threshold() {
    // From the input as it is now, whether or not its change was announced yet.
    show_input_pauses();
    panel_.show_advice(panel_.chart()->suggest_threshold());
}

void ViewCommands::offer_lrc_form(const QString& path) {
    if (session_.parameters().tag_form() != text::TagForm::standard ||
        !path.endsWith(QLatin1String(".lrc"), Qt::CaseInsensitive)) {
        return;
    }
    show_input_pauses();
    if (!panel_.chart()->offers_lrc()) {
        return;
    }
    notices_.offer({QStringLiteral("lrc"),
                    QStringLiteral("このファイルの時刻は LRC の形式で、標準の形式 [mm:ss:SS] "
                                   "では読みません"),
                    {QStringLiteral("LRC として読む"), QStringLiteral("このまま")},
                    [this](int answer) {
                        if (answer == 0) {
                            commands_.read_lrc_tags->trigger();
                        }
                    }});
}

}  // namespace quilmere::ui
