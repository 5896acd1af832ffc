import QtQuick
import QtQuick.Shapes

// A speech bubble: a rounded body with a pointer 20 wide and 20 long on one
// edge, at an offset along it. Children are placed in the whole panel.
Item {
    id: panel
    enum Edge { Bottom, Left }
    property int pointerEdge: CalloutPanel.Edge.Bottom
    property real pointerOffset: 0
    readonly property real pointerWidth: 20
    readonly property real pointerLength: 20
    readonly property real radius: 14

    readonly property real bodyLeft: pointerEdge === CalloutPanel.Edge.Left ? pointerLength : 0
    readonly property real bodyBottom: pointerEdge === CalloutPanel.Edge.Bottom ? height - pointerLength : height

    Shape {
        anchors.fill: parent
        antialiasing: true
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            id: outline
            strokeColor: "#3a3f63"
            strokeWidth: 2.5
            joinStyle: ShapePath.RoundJoin
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: 0; y2: panel.height
                GradientStop { position: 0; color: "#ffffff" }
                GradientStop { position: 1; color: "#eef3ff" }
            }
            readonly property real r: panel.radius
            readonly property real x0: panel.bodyLeft + 1.5
            readonly property real y0: 1.5
            readonly property real x1: panel.width - 1.5
            readonly property real y1: panel.bodyBottom - 1.5
            readonly property bool bottomPointer: panel.pointerEdge === CalloutPanel.Edge.Bottom
            readonly property real p0: panel.pointerOffset
            readonly property real p1: panel.pointerOffset + panel.pointerWidth

            startX: outline.x0 + outline.r; startY: outline.y0
            PathLine { x: outline.x1 - outline.r; y: outline.y0 }
            PathArc { x: outline.x1; y: outline.y0 + outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: outline.x1; y: outline.y1 - outline.r }
            PathArc { x: outline.x1 - outline.r; y: outline.y1; radiusX: outline.r; radiusY: outline.r }
            // bottom edge, right to left, with the pointer when it is there
            PathLine { x: outline.bottomPointer ? outline.p1 : outline.x1 - outline.r; y: outline.y1 }
            PathLine { x: outline.bottomPointer ? (outline.p0 + outline.p1) / 2 - 4 : outline.x1 - outline.r; y: outline.bottomPointer ? panel.height - 1.5 : outline.y1 }
            PathLine { x: outline.bottomPointer ? outline.p0 : outline.x1 - outline.r; y: outline.y1 }
            PathLine { x: outline.x0 + outline.r; y: outline.y1 }
            PathArc { x: outline.x0; y: outline.y1 - outline.r; radiusX: outline.r; radiusY: outline.r }
            // left edge, bottom to top, with the pointer when it is there
            PathLine { x: outline.x0; y: outline.bottomPointer ? outline.y1 - outline.r : outline.p1 }
            PathLine { x: outline.bottomPointer ? outline.x0 : 1.5; y: outline.bottomPointer ? outline.y1 - outline.r : (outline.p0 + outline.p1) / 2 }
            PathLine { x: outline.x0; y: outline.bottomPointer ? outline.y1 - outline.r : outline.p0 }
            PathLine { x: outline.x0; y: outline.y0 + outline.r }
            PathArc { x: outline.x0 + outline.r; y: outline.y0; radiusX: outline.r; radiusY: outline.r }
        }
    }
}
