// The resources embedded in the executable with Qt's resource system.
#include "resources.h"
#include "Backend.h"
#include "SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

// The form descriptions lie under :/forms/, each named by its form class.
std::string Backend::LoadFormResource(const std::string& Name) {
  QFile resource(QStringLiteral(":/forms/") + QString::fromStdString(Name));
  if (!resource.exists()) throw ResourceNotFound(Name);
  if (!resource.open(QIODevice::ReadOnly))
    throw EOSError("the resource " + Name +
                   " could not be read: " + resource.errorString().toStdString());
  const QByteArray text = resource.readAll();
  return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

// The icon lies under :/icons/MAINICON/, one picture per size, each named by its size.
namespace {
constexpr int LargestWindowIcon = 48;
} // namespace

QIcon QtBackend::LoadMainIcon() {
  const QDir pictures(QStringLiteral(":/icons/MAINICON"));
  const QStringList names = pictures.entryList(QDir::Files);
  if (names.isEmpty()) throw ResourceNotFound("MAINICON");
  QIcon icon;
  for (const QString& name : names) {
    bool isSize = false;
    const int size = QFileInfo(name).baseName().toInt(&isSize);
    if (!isSize)
      throw EResNotFound("the icon MAINICON holds " + name.toStdString() +
                         ", which is not named by its size");
    // A window's icon is shown in its title bar and task list, never larger; the larger
    // pictures, which every start would decode and hand to the window system, serve docks
    // and launchers from the installed theme.
    if (size <= LargestWindowIcon) icon.addFile(pictures.filePath(name), QSize(size, size));
  }
  return icon;
}
