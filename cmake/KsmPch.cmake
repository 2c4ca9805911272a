# Headers compiled once per library (and once per kind of test program)
# instead of once per source: the standard and Qt headers the sources include
# most. A header joins a list only when most sources of that library use it.
set(KSM_PCH_CORE
  <algorithm> <array> <functional> <memory> <optional> <vector>
  <QString> <QStringList> <QList> <QHash> <QVariant> <QDateTime> <QFile> <QFileInfo> <QDir>
  <QSqlDatabase> <QSqlQuery> <QColor> <QFont> <QPainter>)
set(KSM_PCH_UI
  <QWidget> <QLabel> <QLineEdit> <QPushButton> <QToolButton> <QCheckBox> <QComboBox>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QMenu> <QAction> <QToolBar> <QStatusBar>
  <QMdiArea> <QMdiSubWindow> <QDialog> <QHeaderView> <QKeyEvent> <QApplication>)
set(KSM_PCH_TEST <gtest/gtest.h>)
