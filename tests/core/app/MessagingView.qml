import QtQuick
import Brindlecap.Platform

PageBase {
}
