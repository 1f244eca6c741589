import QtQuick
import Brindlecap.AttachedProperties
import Brindlecap.Behaviors
import Brindlecap.Converters
import Brindlecap.CustomControls
import Brindlecap.Platform

// Every block the way markup uses it, so the linter and the engine both see the names.
Item {
    id: root
    property bool flag: false
    property int ends: 0

    PaneSplitView {
        SideMenuBehavior { isMenuOpen: root.flag }
        SideBarBehavior { isSideBarOpen: root.flag }
    }
    Item {
        CurtainBehavior2 { viewingComments: root.flag }
        AutoFadeInOutBehavior { isVisible: !root.flag }
        AppHeaderMode.headerMode: root.flag ? "Default" : "Small"
    }
    ListView {
        model: 0
        delegate: Item {}
        AutoLoadListView.suppressEndOfListEvent: root.flag
        AutoLoadListView.onEndDetectedEvent: root.ends++
        AnimatedListViewBehavior {}
    }
    Text {
        TrimHeader.trimPostHeader: root.flag
        LoadCommentsAttachedProperty.loadComments: root.flag
        text: Converters.UnixTimeConverter(0) + Converters.HtmlDecoderConverter("&amp;")
        visible: Converters.BooleanToVisibilityConverter(!root.flag)
        leftPadding: Converters.MarginConverterForComments(2).left
    }
    Image { AutoFadeImage.url: "" }
    Image { AutoFadeImageLowQuality.url: "" }
    Image { AutoFadeImageLowOpacity.url: "" }
    Item { Image { AutoSlideImage.url: "" } }
    ContentControl {
        content: root
        FlipViewLoadTriggerProperty.loadContent: root.flag
        FullScreenPanelLoadTriggerProperty.contentType: root.flag ? "gif" : "image"
        contentTemplateSelector: DataTemplateSelector {}
    }
    BackDrop {
        width: 100
        height: 48
        source: root
        blurAmount: 9
        tintColor: "transparent"
    }
}
