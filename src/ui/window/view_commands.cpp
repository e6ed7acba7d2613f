// The 表示 menu: aids that show the timing of the text beside it.

#include <QAction>
#include <QDockWidget>
#include <QEvent>

#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/pauses/pause_chart.h"
#include "ui/pauses/pause_column.h"
#include "ui/pauses/pause_panel.h"
#include "ui/window/format_parameters.h"
#include "ui/window/main_window.h"
#include "ui/window/view_settings.h"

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

void MainWindow::show_pause_column() {
    const bool shown = commands_.show_pause_column->isChecked();
    for (EditorPane* pane : areas_) {
        pane->editor()->set_pause_column_shown(shown);
    }
    view_settings()->setValue(QLatin1String(PAUSE_COLUMN_KEY), shown);
}

void MainWindow::restore_view() {
    // The column's bold figures follow the threshold as it is typed.
    const auto follow_threshold = [this] {
        for (EditorPane* pane : areas_) {
            pane->editor()->pause_column()->set_threshold(parameters_->threshold());
        }
    };
    connect(parameters_, &FormatParameters::changed, this, follow_threshold);
    follow_threshold();
    create_pause_dock();

    const bool shown = view_settings()->value(QLatin1String(PAUSE_COLUMN_KEY), false).toBool();
    commands_.show_pause_column->setChecked(shown);
    for (EditorPane* pane : areas_) {
        pane->editor()->set_pause_column_shown(shown);
    }
}

void MainWindow::show_pause_chart() {
    const bool shown = commands_.show_pause_chart->isChecked();
    pause_dock_->setVisible(shown);
    if (shown) {
        pause_chart_->set_text(input_pane().text());
    }
    view_settings()->setValue(QLatin1String(PAUSE_CHART_KEY), shown);
}

void MainWindow::create_pause_dock() {
    pause_dock_ = new QDockWidget(QStringLiteral("間の分布"), this);
    pause_dock_->setObjectName(QStringLiteral("pause_chart"));
    pause_dock_->setFeatures(QDockWidget::DockWidgetClosable);
    pause_dock_->setAllowedAreas(Qt::RightDockWidgetArea);
    pause_panel_ = new PausePanel(pause_dock_);
    pause_chart_ = pause_panel_->chart();
    pause_chart_->set_text(input_pane().text());
    pause_dock_->setWidget(pause_panel_);
    addDockWidget(Qt::RightDockWidgetArea, pause_dock_);
    pause_dock_->installEventFilter(new DockWidthKeeper(this));

    // Closed by its own button: the menu item follows, and the choice is kept.
    connect(pause_dock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (!visible && !pause_dock_->isVisible() && commands_.show_pause_chart->isChecked() &&
            isVisible()) {
            commands_.show_pause_chart->setChecked(false);
            view_settings()->setValue(QLatin1String(PAUSE_CHART_KEY), false);
        }
    });

    // The chart follows the input when the editor's aids do, and the parameters as they change.
    connect(input_text(), &LyricEditor::released, this, [this] {
        if (pause_dock_->isVisible()) {
            pause_chart_->set_text(input_pane().text());
        }
    });
    const auto follow_parameters = [this] {
        pause_chart_->set_threshold(parameters_->threshold());
        pause_chart_->set_line_count(parameters_->line_count());
    };
    connect(parameters_, &FormatParameters::changed, this, follow_parameters);
    follow_parameters();

    connect(pause_chart_, &PauseChart::threshold_dragged, parameters_,
            &FormatParameters::set_threshold);
    connect(pause_chart_, &PauseChart::threshold_released, this, &MainWindow::release_threshold);
    connect(pause_chart_, &PauseChart::read_as_lrc_requested, commands_.read_lrc_tags,
            &QAction::trigger);
    connect(pause_panel_, &PausePanel::suggestion_requested, this, &MainWindow::suggest_threshold);

    const auto settings = view_settings();
    const bool shown = settings->value(QLatin1String(PAUSE_CHART_KEY), false).toBool();
    commands_.show_pause_chart->setChecked(shown);
    pause_dock_->setVisible(shown);
    const int width = settings->value(QLatin1String(PAUSE_CHART_WIDTH_KEY), 0).toInt();
    if (width > 0) {
        resizeDocks({pause_dock_}, {width}, Qt::Horizontal);
    }
}

void MainWindow::suggest_threshold() {
    // From the input as it is now: the chart reads it at key releases only.
    pause_chart_->set_text(input_pane().text());
    pause_panel_->show_advice(pause_chart_->suggest_threshold());
}

void MainWindow::release_threshold() {
    reformat_untouched_output();
}

void MainWindow::reformat_untouched_output() {
    // Only an output that 自動整形 made and nobody has touched since follows the new values;
    // an edited one waits for the next 自動整形, as does any output while a value does not parse.
    if (formatted_output_.isNull() || !parameters_->threshold() || !parameters_->line_count() ||
        output_pane().text() != formatted_output_) {
        return;
    }
    auto_format();
}

}  // namespace quilmere::ui
