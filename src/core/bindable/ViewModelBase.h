#pragma once
#include <QObject>
#include <QString>
#include <utility>

// Base of every object whose properties the views bind to. PropertyChanged carries the property's
// name; OnPropertyChanged also emits the property's own NOTIFY signal "<name>Changed" when the
// class declares one, so QML bindings and C++ listeners see the same changes.
class ViewModelBase : public QObject
{
    Q_OBJECT
public:
    explicit ViewModelBase(QObject *parent = nullptr);

signals:
    void PropertyChanged(const QString &propertyName);

protected:
    void OnPropertyChanged(const QString &propertyName);

    // Notify on change: equal values change nothing and raise nothing.
    template <typename T, typename U>
    bool SetIfChanged(T &field, U &&value, const char *propertyName)
    {
        if (field == value)
            return false;
        field = std::forward<U>(value);
        OnPropertyChanged(QString::fromLatin1(propertyName));
        return true;
    }

    // Always notify: raises even when the value did not change.
    template <typename T, typename U>
    void SetAndNotify(T &field, U &&value, const char *propertyName)
    {
        field = std::forward<U>(value);
        OnPropertyChanged(QString::fromLatin1(propertyName));
    }
};
