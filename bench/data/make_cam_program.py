# Builds a machined part in FreeCAD, sets up a Path job in millimetres and posts it with
# FreeCAD's linuxcnc_post post-processor to bench/data/cam_block_job.ngc, the large real CAM
# program of the dry-verification benchmark. Run headless (from any folder):
#     freecadcmd bench/data/make_cam_program.py
# (FreeCAD 0.20 from Debian bookworm; the Path workbench's own operations make every move).
import os

import FreeCAD
import Part
import Path

from PathScripts import PathAdaptive
from PathScripts import PathDeburr
from PathScripts import PathHelix
from PathScripts import PathJob
from PathScripts import PathMillFace
from PathScripts import PathPocketShape
from PathScripts import PathProfile
from PathScripts import PathToolBit
from PathScripts import PathToolController
from PathScripts import PathUtils
from PathScripts.post import linuxcnc_post

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "cam_block_job.ngc")
BITS = "/usr/share/freecad/Mod/Path/Tools/Bit"

# The post-processor's defaults, except: no header (it holds the time of output, which would
# make every run differ), no G43 after a tool change, and no G40 or G49 in the preamble and
# postamble; our interpreter stops on those codes as not implemented (StopOnIllegalCodes).
POST_ARGS = ("--no-header --no-show-editor --no-tlo --precision 3 "
             "--preamble 'G17 G54 G80 G90' --postamble 'M05\nG17 G54 G90 G80\nM2\n'")

# The block lies at X 10..110, Y 10..90, Z -20..0 so that the whole job, clearance moves
# included, stays inside the travel of the metric mill (X -10..300, Y -10..200, Z -100..10).
X0, Y0, Z0 = 10.0, 10.0, -20.0
LENGTH, WIDTH, HEIGHT = 100.0, 80.0, 20.0
HOLES = [(8.0, 8.0), (92.0, 8.0), (8.0, 72.0), (92.0, 72.0)]  # 7 mm through holes, block coords


def at(x, y, z=0.0):
    return FreeCAD.Vector(X0 + x, Y0 + y, Z0 + z)


def make_part(doc):
    block = Part.makeBox(LENGTH, WIDTH, HEIGHT, at(0, 0))
    # Round the four vertical outer edges so the outside profile has arcs.
    vertical = [e for e in block.Edges if abs(e.Vertexes[0].Z - e.Vertexes[1].Z) > 1.0]
    block = block.makeFillet(8.0, vertical)

    # A rectangular pocket with rounded corners, 8 mm deep.
    rect = Part.makeBox(40.0, 28.0, 8.0, at(14, 14, HEIGHT - 8.0))
    rect = rect.makeFillet(6.0, [e for e in rect.Edges
                                 if abs(e.Vertexes[0].Z - e.Vertexes[1].Z) > 1.0])
    # A round pocket, 12 mm deep.
    round_pocket = Part.makeCylinder(12.0, 12.0, at(76, 28, HEIGHT - 12.0))
    # A wide shallow pocket, 5 mm deep, with two round bosses standing in it.
    shallow = Part.makeBox(76.0, 22.0, 5.0, at(12, 50, HEIGHT - 5.0))
    shallow = shallow.makeFillet(5.0, [e for e in shallow.Edges
                                       if abs(e.Vertexes[0].Z - e.Vertexes[1].Z) > 1.0])
    boss_a = Part.makeCylinder(5.0, 5.0, at(32, 61, HEIGHT - 5.0))
    boss_b = Part.makeCylinder(6.0, 5.0, at(64, 61, HEIGHT - 5.0))
    shallow = shallow.cut(boss_a).cut(boss_b)

    part = block.cut(rect).cut(round_pocket).cut(shallow)
    for hx, hy in HOLES:
        part = part.cut(Part.makeCylinder(3.5, HEIGHT, at(hx, hy)))
    part = part.removeSplitter()

    obj = doc.addObject("Part::Feature", "Block")
    obj.Shape = part
    doc.recompute()
    return obj


def faces_at(shape, z):
    """Names of the horizontal faces at height z (the floors to clear, or the top)."""
    names = []
    for i, f in enumerate(shape.Faces):
        bb = f.BoundBox
        if abs(bb.ZMax - bb.ZMin) < 1e-6 and abs(bb.ZMin - z) < 1e-6:
            names.append("Face%d" % (i + 1))
    return names


def cylinder_faces(shape, radius):
    """Names of the cylindrical faces of the given radius (the through holes)."""
    names = []
    for i, f in enumerate(shape.Faces):
        s = f.Surface
        if isinstance(s, Part.Cylinder) and abs(s.Radius - radius) < 1e-6:
            names.append("Face%d" % (i + 1))
    return names


def tool_controller(job, name, bit_file, number, horiz, vert, speed, diameter=None):
    bit = PathToolBit.Factory.CreateFrom(os.path.join(BITS, bit_file), name)
    if diameter is not None:
        bit.Diameter = diameter
    tc = PathToolController.Create("TC: " + name, bit, number)
    tc.HorizFeed = horiz
    tc.VertFeed = vert
    tc.HorizRapid = "3000 mm/min"
    tc.VertRapid = "1000 mm/min"
    tc.SpindleSpeed = speed
    tc.SpindleDir = "Forward"
    job.Proxy.addToolController(tc)
    return tc


class _ToolChoice:
    """Stands in for the GUI's tool controller question when an operation is created in a job
    with several controllers: headless, the Path utilities would otherwise fail on it."""

    tc = None

    def selectedToolController(self):
        return self.tc

    def chooseToolController(self, controllers):
        return self.tc


TOOL_CHOICE = _ToolChoice()
PathUtils.UserInput = TOOL_CHOICE


def create(module, name, job, tc, **values):
    """Creates an operation of the module for the tool controller and sets its properties."""
    TOOL_CHOICE.tc = tc
    if module is PathHelix:
        # The helix operation's own Create searches the model for holes before the operation
        # knows its model, which fails headless; the holes are given here instead.
        op = FreeCAD.ActiveDocument.addObject("Path::FeaturePython", name)
        op.Proxy = PathHelix.ObjectHelix(op, name, job)
    else:
        op = module.Create(name, parentJob=job)
    configure(op, tc, **values)
    return op


def configure(op, tc, **values):
    """Sets an operation's tool and properties; a property the setup sheet drives by an
    expression (the step-down follows the tool diameter) loses the expression first."""
    op.ToolController = tc
    for name, value in values.items():
        op.setExpression(name, None)
        setattr(op, name, value)


class _Fixture:
    """The work offset block the post list starts with, as the job's own post command makes."""

    def __init__(self, job):
        self.Name = self.Label = "Fixture"
        clearance = (job.Stock.Shape.BoundBox.ZMax
                     + job.SetupSheet.ClearanceHeightOffset.Value)
        self.Path = Path.Path([Path.Command("G54"),
                               Path.Command("G0", {"Z": clearance})])


def post_list(job):
    """The job's fixture, then each operation preceded by its tool controller whenever the
    tool changes (the order the job's post command uses when output is ordered by fixture)."""
    items = [_Fixture(job)]
    current = None
    for op in job.Operations.Group:
        if not op.Active:
            continue
        if op.ToolController is not current:
            current = op.ToolController
            items.append(current)
        items.append(op)
    return items


def main():
    doc = FreeCAD.newDocument("CamBlock")
    part = make_part(doc)

    job = PathJob.Create("Job", [part])
    job.PostProcessor = "linuxcnc"
    model = job.Model.Group[0]
    doc.recompute()

    # Drop the default tool controller the job made and use real bits.
    for tc in list(job.Tools.Group):
        job.Tools.removeObject(tc)
        doc.removeObject(tc.Name)
    t6 = tool_controller(job, "6mm Endmill", "5mm_Endmill.fctb", 1,
                         "600 mm/min", "150 mm/min", 9000, diameter=6.0)
    t3 = tool_controller(job, "3mm Endmill", "5mm_Endmill.fctb", 2,
                         "450 mm/min", "120 mm/min", 12000, diameter=3.0)
    chamfer = tool_controller(job, "45 deg Chamfer", "45degree_chamfer.fctb", 3,
                              "500 mm/min", "100 mm/min", 8000)
    doc.recompute()

    shape = model.Shape
    top_faces = faces_at(shape, 0.0)
    rect_floor = faces_at(shape, -8.0)
    round_floor = faces_at(shape, -12.0)
    shallow_floor = faces_at(shape, -5.0)
    holes = cylinder_faces(shape, 3.5)

    create(PathMillFace, "FaceTop", job, t6, StepDown="0.25 mm", StepOver=40,
           BoundaryShape="Stock", OffsetPattern="ZigZag")
    create(PathAdaptive, "AdaptiveRectPocket", job, t6, Base=[(model, rect_floor)],
           StepDown="0.5 mm", StepOver=10, Side="Inside", OperationType="Clearing",
           Tolerance=0.05)
    create(PathPocketShape, "RoundPocket", job, t6, Base=[(model, round_floor)],
           StepDown="0.5 mm", StepOver=20, OffsetPattern="Offset")
    create(PathPocketShape, "ShallowPocketAroundBosses", job, t3,
           Base=[(model, shallow_floor)], StepDown="0.25 mm", StepOver=25,
           OffsetPattern="Offset")
    create(PathHelix, "HelixHoles", job, t3, Base=[(model, holes)], StepOver=30,
           StepDown="0.5 mm")
    # One wall finish per pocket: each one's final depth is its own floor.
    for name, floor in (("RectPocketWalls", rect_floor), ("RoundPocketWalls", round_floor)):
        create(PathProfile, name, job, t3, Base=[(model, floor)], Side="Inside",
               StepDown="0.25 mm", processPerimeter=True)

    create(PathProfile, "OutsideProfile", job, t6, StepDown="0.5 mm")
    create(PathDeburr, "ChamferTopEdges", job, chamfer, Base=[(model, top_faces)],
           Width="0.5 mm")
    doc.recompute()

    linuxcnc_post.export(post_list(job), OUTPUT, POST_ARGS)


try:
    main()
except Exception:
    import traceback
    traceback.print_exc()
    raise
