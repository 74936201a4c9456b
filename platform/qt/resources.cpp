// The resources embedded in the executable with Qt's resource system.
#include "Backend.h"
#include "SysUtils.h"

#include <QFile>

// The form descriptions lie under :/forms/, each named by its form class.
std::string Backend::LoadFormResource(const std::string& Name) {
  QFile resource(QStringLiteral(":/forms/") + QString::fromStdString(Name));
  if (!resource.exists()) throw EResNotFound("the resource " + Name + " is not in the executable");
  if (!resource.open(QIODevice::ReadOnly))
    throw EOSError("the resource " + Name +
                   " could not be read: " + resource.errorString().toStdString());
  const QByteArray text = resource.readAll();
  return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}
