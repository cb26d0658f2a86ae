(function () {
  "use strict";
  var NS = "http://www.w3.org/2000/svg";
  var data = JSON.parse(document.getElementById("plot-data").textContent);
  var svg = document.querySelector("#plot svg");
  var body = document.getElementById("plot-body");
  var staticGrid = body.querySelector(".depth-grid");
  var baseHeight = Number(svg.getAttribute("height"));
  var width = Number(svg.getAttribute("width"));
  var zoom = 1;
  var current = null;

  var order = data.depths.map(function (d, i) { return i; });
  order.sort(function (a, b) { return data.depths[a] - data.depths[b]; });

  function yOf(depth) {
    return data.plotTop + (depth - data.top) / (data.bottom - data.top) * data.plotHeight * zoom;
  }
  function depthOf(y) {
    return data.top + (y - data.plotTop) / (data.plotHeight * zoom) * (data.bottom - data.top);
  }
  // The sample nearest a depth, or -1 when there is none.
  function nearest(depth) {
    var lo = 0, hi = order.length;
    while (lo < hi) {
      var mid = (lo + hi) >> 1;
      if (data.depths[order[mid]] < depth) lo = mid + 1; else hi = mid;
    }
    var best = -1;
    [lo - 1, lo].forEach(function (k) {
      if (k < 0 || k >= order.length) return;
      var i = order[k];
      if (best < 0 || Math.abs(data.depths[i] - depth) < Math.abs(data.depths[best] - depth)) best = i;
    });
    return best;
  }

  function element(tag, cls, text) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }
  var readout = document.getElementById("readout");
  var depthRow = element("div", "depth");
  var depthValue = element("span", "", "\u2013");
  depthValue.id = "cursor-depth";
  depthRow.appendChild(element("span", "", "Depth "));
  depthRow.appendChild(depthValue);
  depthRow.appendChild(element("span", "unit", " " + data.depthUnit));
  readout.appendChild(depthRow);
  var valueCells = data.curves.map(function (c) {
    var row = element("div", "row");
    var name = element("span", "mnem", c.mnem);
    name.style.color = c.colour;
    var value = element("span", "value", "\u2013");
    value.setAttribute("data-mnem", c.mnem);
    row.appendChild(name);
    row.appendChild(value);
    row.appendChild(element("span", "unit", " " + c.unit));
    readout.appendChild(row);
    return value;
  });

  var cursor = document.createElementNS(NS, "line");
  cursor.setAttribute("x1", data.depthLeft);
  cursor.setAttribute("x2", data.right);
  cursor.setAttribute("stroke", "#e67e22");
  cursor.setAttribute("stroke-width", "1.5");
  cursor.setAttribute("visibility", "hidden");
  var ticks = document.createElementNS(NS, "g");
  svg.appendChild(ticks);
  svg.appendChild(cursor);

  function placeCursor() {
    if (current === null) return;
    cursor.setAttribute("y1", yOf(current));
    cursor.setAttribute("y2", yOf(current));
    cursor.setAttribute("visibility", "visible");
  }
  // Shows the sample nearest the depth; false when the depth is outside the plot.
  function show(depth) {
    if (!(depth >= data.top && depth <= data.bottom)) return false;
    var i = nearest(depth);
    if (i < 0) return false;
    current = data.depths[i];
    depthValue.textContent = String(current);
    data.curves.forEach(function (c, k) {
      valueCells[k].textContent = c.values[i] === null ? "null" : String(c.values[i]);
    });
    placeCursor();
    return true;
  }
  function svgY(clientY) {
    var r = svg.getBoundingClientRect();
    return (clientY - r.top) * (Number(svg.getAttribute("height")) / r.height);
  }
  svg.addEventListener("pointermove", function (e) { show(depthOf(svgY(e.clientY))); });
  svg.addEventListener("click", function (e) {
    if (show(depthOf(svgY(e.clientY)))) history.replaceState(null, "", "#cursor=" + current);
  });

  // Depth ticks for a zoomed plot, about every 60 pixels.
  function drawTicks() {
    while (ticks.firstChild) ticks.removeChild(ticks.firstChild);
    staticGrid.setAttribute("visibility", zoom === 1 ? "visible" : "hidden");
    if (zoom === 1) return;
    var raw = (data.bottom - data.top) / (data.plotHeight * zoom / 60);
    var base = Math.pow(10, Math.floor(Math.log10(raw)));
    var f = raw / base;
    var step = (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * base;
    for (var d = Math.ceil(data.top / step) * step; d <= data.bottom; d += step) {
      var y = yOf(d);
      var line = document.createElementNS(NS, "line");
      line.setAttribute("x1", data.tracksLeft - 8);
      line.setAttribute("x2", data.right);
      line.setAttribute("y1", y);
      line.setAttribute("y2", y);
      line.setAttribute("stroke", "#b0b0b0");
      line.setAttribute("stroke-width", "0.8");
      ticks.appendChild(line);
      var label = document.createElementNS(NS, "text");
      label.setAttribute("x", data.tracksLeft - 10);
      label.setAttribute("y", Math.max(y + 4, data.plotTop + 11));
      label.setAttribute("text-anchor", "end");
      label.textContent = String(Number(d.toPrecision(6)));
      ticks.appendChild(label);
    }
  }
  var keepUpright = Array.prototype.slice.call(body.querySelectorAll("text"));
  var zoomLabel = document.getElementById("zoom-level");
  function setZoom(z) {
    z = Math.min(64, Math.max(1, z));
    var top = svg.getBoundingClientRect().top;
    var anchor = current !== null ? current : depthOf(svgY(window.innerHeight / 2));
    var before = top + yOf(anchor);
    zoom = z;
    body.setAttribute("transform", "translate(0 " + data.plotTop + ") scale(1 " + z +
                      ") translate(0 " + -data.plotTop + ")");
    keepUpright.forEach(function (t) {
      var y = t.getAttribute("y");
      t.setAttribute("transform", "translate(0 " + y + ") scale(1 " + 1 / z + ") translate(0 " +
                     -y + ")");
    });
    var height = baseHeight + data.plotHeight * (z - 1);
    svg.setAttribute("height", height);
    svg.setAttribute("viewBox", "0 0 " + width + " " + height);
    drawTicks();
    placeCursor();
    zoomLabel.textContent = "\u00d7" + Number(z.toPrecision(3));
    window.scrollBy(0, svg.getBoundingClientRect().top + yOf(anchor) - before);
  }
  document.getElementById("zoom-in").addEventListener("click", function () { setZoom(zoom * 2); });
  document.getElementById("zoom-out").addEventListener("click", function () { setZoom(zoom / 2); });
  document.getElementById("zoom-reset").addEventListener("click", function () { setZoom(1); });
  document.addEventListener("keydown", function (e) {
    if (e.key === "+" || e.key === "=") setZoom(zoom * 2);
    else if (e.key === "-") setZoom(zoom / 2);
    else if (e.key === "0") setZoom(1);
  });
  svg.addEventListener("wheel", function (e) {
    if (!e.ctrlKey) return;
    e.preventDefault();
    setZoom(zoom * (e.deltaY < 0 ? 1.25 : 0.8));
  }, { passive: false });

  var link = /cursor=([-+0-9.eE]+)/.exec(location.hash);
  if (link && show(Number(link[1]))) {
    // Scrolled only when out of sight, to the middle of the window.
    var y = svg.getBoundingClientRect().top + yOf(current);
    if (y < 0 || y > window.innerHeight) window.scrollBy(0, y - window.innerHeight / 2);
  }
  document.documentElement.setAttribute("data-ready", "yes");
})();
