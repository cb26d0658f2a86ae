(function () {
  "use strict";
  var NS = "http://www.w3.org/2000/svg";
  var data = JSON.parse(document.getElementById("plot-data").textContent);
  var box = document.getElementById("plot");
  var svg = document.querySelector("#plot svg");
  var body = document.getElementById("plot-body");
  var staticGrid = body.querySelector(".depth-grid");
  var baseHeight = Number(svg.getAttribute("height"));
  var width = Number(svg.getAttribute("width"));
  var zoom = 1;
  var fit = 1;  // screen pixels per pixel of the plot: below 1 when it is shrunk to the window
  var current = null;
  // The depth scales zoom steps to, 1:N, where the depths are lengths.
  var ratios = [10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1];
  var perUnit = data.metresPerUnit > 0 ? data.metresPerUnit * 96 / 0.0254 : 0;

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
  cursor.setAttribute("x1", data.plotLeft);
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

  function line(x1, x2, y) {
    var l = document.createElementNS(NS, "line");
    l.setAttribute("x1", x1);
    l.setAttribute("x2", x2);
    l.setAttribute("y1", y);
    l.setAttribute("y2", y);
    l.setAttribute("stroke", "#b0b0b0");
    l.setAttribute("stroke-width", "0.8");
    ticks.appendChild(l);
  }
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
      if (data.plotLeft < data.depthLeft) line(data.plotLeft, data.depthLeft + 8, y);
      if (data.depthRight < data.right) line(data.depthRight - 8, data.right, y);
      var label = document.createElementNS(NS, "text");
      label.setAttribute("x", (data.depthLeft + data.depthRight) / 2);
      label.setAttribute("y", Math.max(y + 4, data.plotTop + 11));
      label.setAttribute("text-anchor", "middle");
      label.textContent = String(Number(d.toPrecision(6)));
      ticks.appendChild(label);
    }
  }
  var keepUpright = Array.prototype.slice.call(body.querySelectorAll("text"));
  var zoomLabel = document.getElementById("zoom-level");
  // The plot drawn at its size times fit: shrunk to the box's width where that keeps it
  // readable, else at its size, the box scrolling sideways.
  function applySize() {
    var height = baseHeight + data.plotHeight * (zoom - 1);
    var room = box.clientWidth / width;
    fit = room < 1 && room >= 0.6 ? room : 1;
    svg.style.width = width * fit + "px";
    svg.style.height = height * fit + "px";
  }
  function clientYOf(depth) { return svg.getBoundingClientRect().top + yOf(depth) * fit; }
  // The depth scale at a zoom, N of 1:N; 0 where the depths are not lengths.
  function ratioAt(z) {
    return perUnit ? perUnit * (data.bottom - data.top) / (data.plotHeight * z) : 0;
  }
  function zoomFor(ratio) { return perUnit * (data.bottom - data.top) / (data.plotHeight * ratio); }
  // The next zoom in (+1) or out (-1): the next usual depth scale, else twice or half.
  function step(direction) {
    if (!perUnit) return direction > 0 ? zoom * 2 : zoom / 2;
    var now = ratioAt(zoom);
    var next = direction > 0 ? ratios.filter(function (r) { return r < now * 0.999; })[0]
                             : ratios.filter(function (r) { return r > now * 1.001; }).pop();
    return next === undefined ? (direction > 0 ? zoom * 2 : zoom / 2) : zoomFor(next);
  }
  function setZoom(z) {
    z = Math.min(Math.max(64, zoomFor(50) || 0), Math.max(1, z));
    var r = box.getBoundingClientRect();
    var anchor = current !== null ? current : depthOf(svgY(r.top + r.height / 2));
    var before = clientYOf(anchor);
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
    applySize();
    drawTicks();
    placeCursor();
    showLevel();
    box.scrollTop += clientYOf(anchor) - before;
  }
  function showLevel() {
    var ratio = ratioAt(zoom);
    zoomLabel.textContent = ratio ? "1:" + Number(ratio.toPrecision(ratio < 1000 ? 3 : 4))
                                  : "\u00d7" + Number(zoom.toPrecision(3));
  }
  document.getElementById("zoom-in").addEventListener("click", function () { setZoom(step(1)); });
  document.getElementById("zoom-out").addEventListener("click", function () { setZoom(step(-1)); });
  document.getElementById("zoom-reset").addEventListener("click", function () { setZoom(1); });
  document.addEventListener("keydown", function (e) {
    if (e.key === "+" || e.key === "=") setZoom(step(1));
    else if (e.key === "-") setZoom(step(-1));
    else if (e.key === "0") setZoom(1);
  });
  svg.addEventListener("wheel", function (e) {
    if (!e.ctrlKey) return;
    e.preventDefault();
    setZoom(zoom * (e.deltaY < 0 ? 1.25 : 0.8));
  }, { passive: false });

  applySize();
  showLevel();
  window.addEventListener("resize", applySize);
  var link = /cursor=([-+0-9.eE]+)/.exec(location.hash);
  if (link && show(Number(link[1]))) {
    // The box scrolled only when the cursor is out of its sight, to its middle.
    var r = box.getBoundingClientRect();
    var y = clientYOf(current);
    if (y < r.top || y > r.bottom) box.scrollTop += y - (r.top + r.height / 2);
  }
  document.documentElement.setAttribute("data-ready", "yes");
})();
