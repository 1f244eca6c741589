#pragma once
#include "Views/AccountPanels/AccountPanel.h"
#include "core/models/FlairRecords.h"

#include <QVariantList>

// Choosing a post's link flair from the subreddit's choices, its text editable where allowed.
class FlairPanel : public AccountPanel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FlairPanelBase)
    Q_PROPERTY(QVariantList Choices READ ChoicesVariant NOTIFY ChoicesChanged)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex NOTIFY SelectionChanged)
    Q_PROPERTY(QString FlairText READ FlairText WRITE SetFlairText NOTIFY FlairTextChanged)
    Q_PROPERTY(bool TextReadOnly READ TextReadOnly NOTIFY SelectionChanged)
    Q_PROPERTY(bool LoadingFlair READ LoadingFlair NOTIFY BusyChanged)
    Q_PROPERTY(bool Saving READ Saving NOTIFY BusyChanged)
public:
    explicit FlairPanel(QQuickItem *parent = nullptr);

    const QList<FlairModel::Choice> &Choices() const { return m_choices; }
    int SelectedIndex() const { return m_selected; }
    // A choice's text fills the text box, read-only unless the choice is editable; none changes nothing.
    void SetSelectedIndex(int index);
    QString FlairText() const { return m_text; }
    void SetFlairText(const QString &text);
    bool TextReadOnly() const { return m_readOnly; }
    bool LoadingFlair() const { return m_loadingFlair; }
    bool Saving() const { return m_saving; }
    SubRedditPost *Post() const { return m_post.get(); }

    Q_INVOKABLE void Save();
    Q_INVOKABLE void Cancel() { ClosePanel(); }

    QCoro::Task<> LoadFlairOptions(std::shared_ptr<SubRedditPost> post);
    QCoro::Task<> SaveAsync();
    // The form of the flair request: the text fully percent-encoded.
    static QString SelectFlairBody(const QString &templateId, const QString &text, const QString &article);

signals:
    void ChoicesChanged();
    void SelectionChanged();
    void FlairTextChanged();
    void BusyChanged();

private:
    QVariantList ChoicesVariant() const;
    void OnLoaded();

    std::shared_ptr<SubRedditPost> m_post;
    QList<FlairModel::Choice> m_choices;
    int m_selected = -1;
    QString m_text;
    bool m_readOnly = false;
    bool m_loadingFlair = false;
    bool m_saving = false;
};
